#include "game/BoardVisual.h"

#include <algorithm>
#include <cmath>

#include "game/Art.h"
#include "game/Ease.h"
#include "game/Palette.h"
#include "platform/Services.h"

namespace tilewick {

namespace {
constexpr platform::Color White{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

BoardVisual::BoardVisual(platform::SceneObject& parent) : _root(&parent.CreateChild("Board")) {
    _border = &Make("Border", SortBorder);
    _border->SetDrawMode(platform::SpriteDrawMode::Sliced);
    _surface = &Make("Surface", SortSurface);
    _surface->SetDrawMode(platform::SpriteDrawMode::Sliced);
    for (int32_t i = 0; i < Cells; ++i) {
        _empty[static_cast<size_t>(i)] = &Make("Empty", SortEmpty);
        platform::SpriteRenderer& block = Make("Block", SortBlock);
        block.SetEnabled(false);
        _blocks[static_cast<size_t>(i)] = &block;
    }
    for (int32_t l = 0; l < Lines; ++l) {
        for (auto* hints : {&_rowHints, &_colHints}) {
            platform::SpriteRenderer& hint = Make(hints == &_rowHints ? "RowHint" : "ColHint", SortHint);
            hint.SetDrawMode(platform::SpriteDrawMode::Sliced);
            hint.SetEnabled(false);
            (*hints)[static_cast<size_t>(l)] = &hint;
        }
    }
    for (auto& ghost : _ghost) {
        ghost = &Make("Ghost", SortGhost);
        ghost->SetColor(White.WithAlpha(GhostAlpha));
        ghost->SetEnabled(false);
    }
    _flash = &Make("Flash", SortGhost);
    _flash->SetDrawMode(platform::SpriteDrawMode::Sliced);
    _flash->SetEnabled(false);
    _introProgress.fill(-1.0f);
}

void BoardVisual::Apply(Art& art, const Layout& layout) {
    _art = &art;
    _layout = layout;
    const float dp = layout.Dp;
    const platform::Vec2 boardSize{layout.BoardSize, layout.BoardSize};

    const int32_t borderRadius = layout.RoundPx(PanelRadiusDp);
    _border->SetSprite(art.WorldPanel(borderRadius));
    _border->SetColor(Palette::BoardBorder);
    _border->SetSize(boardSize);
    Place(*_border, layout.BoardCenter);

    const float inset = layout.HairlinePx();
    _surface->SetSprite(art.WorldPanel(static_cast<int32_t>(std::nearbyint(PanelRadiusDp * dp - inset))));
    _surface->SetColor(Palette::BoardBg);
    const float surfaceSide = layout.BoardSize - 2.0f * inset;
    _surface->SetSize({surfaceSide, surfaceSide});
    Place(*_surface, layout.BoardCenter);

    for (int32_t i = 0; i < Cells; ++i) {
        const auto k = static_cast<size_t>(i);
        const platform::Vec2 center = layout.CellCenter(i);
        _empty[k]->SetSprite(art.White());
        _empty[k]->SetColor(Palette::CellEmpty);
        Place(*_empty[k], center);
        Place(*_blocks[k], center);
        SetScale(*_blocks[k], 1.0f);
        _settle[k] = 0.0f;
    }

    _flash->SetSprite(art.WorldPanel(borderRadius));
    _flash->SetSize(boardSize);
    Place(*_flash, layout.BoardCenter);

    const auto hintSprite = art.WorldPanel(layout.BlockRadiusPx);
    for (int32_t l = 0; l < Lines; ++l) {
        const auto k = static_cast<size_t>(l);
        const float offset = (static_cast<float>(l) + 0.5f) * layout.Cell;
        platform::SpriteRenderer& row = *_rowHints[k];
        row.SetSprite(hintSprite);
        row.SetColor(Palette::LineHint);
        row.SetSize({layout.GridSize, layout.Cell});
        Place(row, {layout.CenterX, layout.GridTopLeft.Y - offset});
        platform::SpriteRenderer& col = *_colHints[k];
        col.SetSprite(hintSprite);
        col.SetColor(Palette::LineHint);
        col.SetSize({layout.Cell, layout.GridSize});
        Place(col, {layout.GridTopLeft.X + offset, layout.BoardCenter.Y});
    }

    const core::Board shown = _values;
    _values.fill(-1);
    Sync(shown);
}

void BoardVisual::Sync(const core::Board& board) {
    for (size_t i = 0; i < static_cast<size_t>(Cells); ++i) {
        const int32_t value = board[i];
        if (value == _values[i]) continue;
        _values[i] = value;
        platform::SpriteRenderer& block = *_blocks[i];
        if (value > 0) {
            // Colour numbers beyond the set wrap round, as the palette does.
            if (_art) block.SetSprite(_art->Blocks()[static_cast<size_t>((value - 1) % Palette::Size())]);
            block.SetEnabled(true);
        } else {
            block.SetEnabled(false);
            _settle[i] = 0.0f;
            _introProgress[i] = -1.0f;
            SetScale(block, 1.0f);
        }
    }
}

void BoardVisual::Settle(std::span<const int32_t> cells) {
    for (const int32_t index : cells) {
        if (index < 0 || index >= Cells) continue;
        const auto k = static_cast<size_t>(index);
        if (!_blocks[k]->Enabled()) continue;
        _settle[k] = SettleTime;
        SetScale(*_blocks[k], 1.0f + SettleScale);
    }
}

void BoardVisual::PlayIntro() {
    platform::RandomSource& random = *platform::Services::Current().Random;
    for (int32_t i = 0; i < Cells; ++i) {
        const auto k = static_cast<size_t>(i);
        _settle[k] = 0.0f;
        if (_blocks[k]->Enabled()) {
            const auto steps = static_cast<float>(i % 8 + i / 8);
            _introWait[k] = steps * IntroStagger + random.Value() * IntroJitter;
            _introProgress[k] = 0.0f;
            SetScale(*_blocks[k], 0.0f);
        } else {
            _introProgress[k] = -1.0f;
        }
    }
}

void BoardVisual::Flash(float strength) {
    _flashAlpha = strength;
    _flash->SetColor(White.WithAlpha(strength));
    _flash->SetEnabled(true);
}

void BoardVisual::ShowGhost(const core::Piece& piece, int32_t col, int32_t row) {
    const auto& cells = piece.Cells();
    const auto sprite =
        _art ? _art->Blocks()[static_cast<size_t>((piece.Color() - 1) % Palette::Size())] : nullptr;
    for (size_t k = 0; k < _ghost.size(); ++k) {
        platform::SpriteRenderer& ghost = *_ghost[k];
        if (k < cells.size()) {
            ghost.SetSprite(sprite);
            Place(ghost, _layout.CellCenter(col + cells[k].Col, row + cells[k].Row));
            ghost.SetEnabled(true);
        } else {
            ghost.SetEnabled(false);
        }
    }
}

void BoardVisual::HideGhost() {
    for (auto* ghost : _ghost) ghost->SetEnabled(false);
}

void BoardVisual::ShowHints(uint32_t bits) {
    for (size_t l = 0; l < static_cast<size_t>(Lines); ++l) {
        _rowHints[l]->SetEnabled(((bits >> l) & 1u) != 0);
        _colHints[l]->SetEnabled(((bits >> (8 + l)) & 1u) != 0);
    }
}

void BoardVisual::Tick(float dt) {
    if (_flash->Enabled()) {
        _flashAlpha -= dt / FlashFadeTime;
        if (_flashAlpha <= 0.0f)
            _flash->SetEnabled(false);
        else
            _flash->SetColor(White.WithAlpha(_flashAlpha * _flashAlpha));
    }
    for (size_t i = 0; i < static_cast<size_t>(Cells); ++i) {
        platform::SpriteRenderer& block = *_blocks[i];
        if (_introProgress[i] >= 0.0f) {
            if (_introWait[i] > 0.0f) {
                _introWait[i] -= dt;
                continue;
            }
            _introProgress[i] += dt / IntroTime;
            if (_introProgress[i] >= 1.0f || !block.Enabled()) {
                _introProgress[i] = -1.0f;
                SetScale(block, 1.0f);
            } else {
                SetScale(block, Ease::OutBack(_introProgress[i], IntroOvershoot));
            }
        } else if (_settle[i] > 0.0f) {
            _settle[i] = std::max(0.0f, _settle[i] - dt);
            const float p = 1.0f - _settle[i] / SettleTime;
            SetScale(block, 1.0f + SettleScale * (1.0f - Ease::OutQuad(p)));
        }
    }
}

bool BoardVisual::Animating() const {
    if (_flash->Enabled()) return true;
    const auto running = [](float f) { return f > 0.0f; };
    return std::any_of(_settle.begin(), _settle.end(), running) ||
           std::any_of(_introProgress.begin(), _introProgress.end(), [](float p) { return p >= 0.0f; });
}

platform::SpriteRenderer& BoardVisual::Make(const char* name, int32_t sortingOrder) {
    platform::SceneObject& object = _root->CreateChild(name);
    platform::SpriteRenderer& renderer = object.AddComponent<platform::SpriteRenderer>();
    renderer.SetSortingOrder(sortingOrder);
    return renderer;
}

void BoardVisual::SetScale(platform::SpriteRenderer& r, float s) {
    r.Object().SetLocalScale({s, s, 1.0f});
}

void BoardVisual::Place(platform::SpriteRenderer& r, platform::Vec2 p) {
    r.Object().SetLocalPosition({p.X, p.Y, 0.0f});
}

}  // namespace tilewick
