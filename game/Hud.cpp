#include "game/Hud.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "game/Art.h"
#include "game/Ease.h"
#include "game/Palette.h"
#include "platform/AppInfo.h"
#include "platform/Services.h"
#include "platform/UiCanvas.h"

namespace tilewick {

using platform::Color;
using platform::Rect;
using platform::TextAlign;
using platform::UiImage;
using platform::UiImageType;
using platform::UiLabel;
using platform::UiNode;
using platform::Vec2;

namespace {

// Halves to even.
int32_t RoundToInt(float value) {
    return static_cast<int32_t>(std::nearbyint(value));
}

// UTF-8 of the special characters of the texts.
constexpr std::string_view EmDash = "\u2014";
constexpr std::string_view Times = "\u00D7";
constexpr std::string_view MiddleDot = "\u00B7";
constexpr std::string_view Ellipsis = "\u2026";

std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string s;
    for (std::string_view p : parts) s.append(p);
    return s;
}

}  // namespace

Hud::Hud(platform::SceneObject& parent) {
    platform::SceneObject& object = parent.CreateChild("Hud");
    auto& canvas = object.AddComponent<platform::UiCanvas>();
    canvas.SetSortingOrder(LayerOrder);
    canvas.SetReferencePixelsPerUnit(Art::UiPixelsPerUnit);
    _canvas = &canvas.Root();
    _font = &platform::Font::Default();
    if (platform::Services::Installed() && platform::Services::Current().Info)
        _versionName = std::string(platform::Services::Current().Info->VersionName());
}

// ---- Construction ----------------------------------------------------------------------------------

void Hud::Apply(const Layout& layout, Art& art) {
    _layout = layout;
    _art = &art;
    if (_content) _content->Destroy();
    _content = &_canvas->CreateChild("Content");
    Stretch(*_content, 0.0f);
    BuildHeader();
    BuildUpdatePill();
    BuildPopup();
    BuildGameOver();
}

void Hud::BuildHeader() {
    const Layout& l = _layout;
    const float left = l.CenterX - l.BoardSize / 2.0f;
    const float right = l.CenterX + l.BoardSize / 2.0f;

    UiLabel& brand = Label("Brand", *_content, 20.0f, Palette::Text, TextAlign::Left, true);
    brand.SetText("T I L E W I C K");
    const Vec2 brandCenter{left + Dp(80.0f), l.BrandY};
    Place(brand, brandCenter, {Dp(160.0f), Dp(30.0f)});

    _fps = &Label("Fps", *_content, 10.0f, Palette::TextFaint, TextAlign::Left, true);
    Place(*_fps, {left + Dp(80.0f), l.BrandY - Dp(20.0f)}, {Dp(160.0f), Dp(14.0f)});
    _fps->SetActive(false);

    // The fill sits k pixels inside the border, which shows as a ring k pixels wide.
    const float k = static_cast<float>(std::max(1, RoundToInt(l.Dp)));
    const Vec2 newGameCenter{right - Dp(52.0f), l.BrandY};
    Pill("NewGameBorder", newGameCenter, {Dp(104.0f), Dp(30.0f)}, 10.0f, Palette::BoardBorder);
    Pill("NewGameFill", newGameCenter, {Dp(104.0f) - 2.0f * k, Dp(30.0f) - 2.0f * k}, 9.0f, Palette::Bg);
    UiLabel& newGame = Label("NewGame", *_content, 11.0f, Palette::TextDim, TextAlign::Center, true);
    newGame.SetText("NEW GAME");
    Place(newGame, newGameCenter, {Dp(104.0f), Dp(30.0f)});

    _soundOnSprite = _art->SpeakerIcon(DpRounded(30.0f), true);
    _soundOffSprite = _art->SpeakerIcon(DpRounded(30.0f), false);
    const Vec2 soundCenter{right - Dp(129.0f), l.BrandY};
    _soundIcon = &NewImage("Sound", *_content, _soundOnSprite, Palette::TextDim);
    Place(*_soundIcon, soundCenter, {Dp(30.0f), Dp(30.0f)});

    UiLabel& bestLabel = Label("BestLabel", *_content, 11.0f, Palette::TextFaint, TextAlign::Left, true);
    bestLabel.SetText("BEST");
    Place(bestLabel, {left + Dp(60.0f), l.HeaderY + Dp(13.0f)}, {Dp(120.0f), Dp(16.0f)});
    _best = &Label("Best", *_content, 18.0f, Palette::TextDim, TextAlign::Left, true);
    Place(*_best, {left + Dp(60.0f), l.HeaderY - Dp(9.0f)}, {Dp(120.0f), Dp(24.0f)});

    UiLabel& comboLabel = Label("ComboLabel", *_content, 11.0f, Palette::TextFaint, TextAlign::Right, true);
    comboLabel.SetText("COMBO");
    Place(comboLabel, {right - Dp(60.0f), l.HeaderY + Dp(13.0f)}, {Dp(120.0f), Dp(16.0f)});
    _combo = &Label("Combo", *_content, 18.0f, Palette::TextDim, TextAlign::Right, true);
    Place(*_combo, {right - Dp(60.0f), l.HeaderY - Dp(9.0f)}, {Dp(120.0f), Dp(24.0f)});

    // One small rounded dot shared by the three pips; pip 2 sits against the board's right edge.
    const auto pipSprite = _art->UiPanel(std::max(1, DpRounded(3.0f)));
    for (size_t i = 0; i < _pips.size(); ++i) {
        UiImage& pip = NewImage("ComboPip", *_content, pipSprite, Palette::TextFaint);
        pip.SetType(UiImageType::Sliced);
        const float steps = static_cast<float>(2 - static_cast<int32_t>(i));
        Place(pip, {right - Dp(3.0f) - Dp(9.0f) * steps, l.HeaderY - Dp(27.0f)}, {Dp(6.0f), Dp(6.0f)});
        pip.SetEnabled(false);
        _pips[i] = &pip;
    }

    _score = &Label("Score", *_content, 46.0f, Palette::Text, TextAlign::Center, true);
    _score->SetText(Grouped(_targetScore));
    Place(*_score, {l.CenterX, l.HeaderY}, {0.6f * l.BoardSize, Dp(60.0f)});

    _brandRect = RectAround(brandCenter, {Dp(160.0f), Dp(44.0f)});
    _newGameRect = RectAround(newGameCenter, {Dp(116.0f), Dp(54.0f)});
    _soundRect = RectAround(soundCenter, {Dp(44.0f), Dp(54.0f)});
}

void Hud::BuildUpdatePill() {
    const Layout& l = _layout;
    const float w = std::min(l.BoardSize, Dp(320.0f));
    const Vec2 center{l.CenterX, l.TrayCenter.Y - l.TraySlotHeight / 2.0f - Dp(22.0f)};

    _updatePill = &NewRect("UpdatePill", *_content);
    Place(*_updatePill, center, {w, Dp(34.0f)});
    const auto sprite = _art->UiPanel(DpRounded(17.0f));
    UiImage& border = NewImage("Border", *_updatePill, sprite, Palette::Accent);
    border.SetType(UiImageType::Sliced);
    Stretch(border, 0.0f);
    UiImage& fill = NewImage("Fill", *_updatePill, sprite, Palette::BgAccent);
    fill.SetType(UiImageType::Sliced);
    Stretch(fill, static_cast<float>(std::max(1, DpRounded(1.5f))));
    _updateText = &Label("UpdateText", *_updatePill, 12.0f, Palette::Accent, TextAlign::Center, true);
    Stretch(*_updateText, 0.0f);

    UiLabel& version = Label("Version", *_content, 10.0f, Palette::WithAlpha(Palette::TextFaint, 0.8f),
                             TextAlign::Center, false);
    version.SetText("v" + _versionName);
    Place(version, {l.CenterX, l.Safe.Y + Dp(12.0f)}, {Dp(200.0f), Dp(14.0f)});

    _updateRect = RectAround(center, {w + Dp(16.0f), Dp(54.0f)});
    _updatePill->SetActive(false);
}

void Hud::BuildPopup() {
    const Layout& l = _layout;
    _popup = &NewRect("Popup", *_content);
    Place(*_popup, l.BoardCenter, {l.BoardSize, l.BoardSize});
    _praise = &Label("Praise", *_popup, 38.0f, Palette::Text, TextAlign::Center, true);
    Shadow(*_praise, Dp(3.0f));
    PlaceLocal(*_praise, {0.0f, Dp(26.0f)}, {l.BoardSize, Dp(50.0f)});
    _points = &Label("Points", *_popup, 26.0f, Palette::Accent, TextAlign::Center, true);
    Shadow(*_points, Dp(2.0f));
    PlaceLocal(*_points, {0.0f, -Dp(14.0f)}, {l.BoardSize, Dp(36.0f)});
    _comboLine = &Label("ComboLine", *_popup, 16.0f, Palette::Success, TextAlign::Center, true);
    Shadow(*_comboLine, Dp(2.0f));
    PlaceLocal(*_comboLine, {0.0f, -Dp(44.0f)}, {l.BoardSize, Dp(24.0f)});
    _popup->SetActive(false);
    _popupTime = -1.0f;
}

void Hud::BuildGameOver() {
    const Layout& l = _layout;
    const float cw = std::min(l.BoardSize, Dp(360.0f));
    const float ch = Dp(330.0f);
    const float h = ch / 2.0f;

    _gameOver = &NewRect("GameOver", *_content);
    Stretch(*_gameOver, 0.0f);
    UiImage& dim = NewImage("Dim", *_gameOver, nullptr, Palette::Overlay);
    Stretch(dim, 0.0f);

    _card = &NewRect("Card", *_gameOver);
    const Vec2 cardCenter{l.CenterX, l.Safe.Y + l.Safe.Height / 2.0f};
    Place(*_card, cardCenter, {cw, ch});
    const auto cardSprite = _art->UiPanel(DpRounded(26.0f));
    UiImage& cardBorder = NewImage("CardBorder", *_card, cardSprite, Palette::BoardBorder);
    cardBorder.SetType(UiImageType::Sliced);
    Stretch(cardBorder, 0.0f);
    UiImage& cardFill = NewImage("CardFill", *_card, cardSprite, Palette::BgAccent);
    cardFill.SetType(UiImageType::Sliced);
    Stretch(cardFill, static_cast<float>(std::max(1, RoundToInt(l.Dp))));

    UiLabel& title = Label("Title", *_card, 15.0f, Palette::TextDim, TextAlign::Center, true);
    title.SetText("NO MOVES LEFT");
    PlaceLocal(title, {0.0f, h - Dp(40.0f)}, {cw, Dp(22.0f)});
    _overNewBest = &Label("NewBest", *_card, 13.0f, Palette::Accent, TextAlign::Center, true);
    _overNewBest->SetText("NEW BEST");
    PlaceLocal(*_overNewBest, {0.0f, h - Dp(64.0f)}, {cw, Dp(18.0f)});
    _overScore = &Label("Score", *_card, 58.0f, Palette::Text, TextAlign::Center, true);
    PlaceLocal(*_overScore, {0.0f, h - Dp(110.0f)}, {cw, Dp(70.0f)});

    // Three columns a third of the card wide each, centred at -cw / 3, 0 and cw / 3.
    const float third = cw / 3.0f;
    _overBest = &Stat("Best", "BEST", {-cw / 3.0f, h - Dp(168.0f)}, third);
    _overLines = &Stat("Lines", "LINES", {0.0f, h - Dp(168.0f)}, third);
    _overGames = &Stat("Games", "GAMES", {cw / 3.0f, h - Dp(168.0f)}, third);

    const Vec2 playOffset{0.0f, h - Dp(240.0f)};
    UiImage& playAgain = NewImage("PlayAgain", *_card, _art->UiPanel(DpRounded(16.0f)), Palette::Accent);
    playAgain.SetType(UiImageType::Sliced);
    PlaceLocal(playAgain, playOffset, {Dp(190.0f), Dp(52.0f)});
    UiLabel& playText = Label("PlayAgainText", *_card, 17.0f, Palette::AccentInk, TextAlign::Center, true);
    playText.SetText("Play again");
    PlaceLocal(playText, playOffset, {Dp(190.0f), Dp(52.0f)});
    UiLabel& footnote = Label("Footnote", *_card, 12.0f, Palette::TextFaint, TextAlign::Center, false);
    footnote.SetText("No ads. No timers. No nonsense.");
    PlaceLocal(footnote, {0.0f, h - Dp(296.0f)}, {cw, Dp(20.0f)});

    // The button grown by 8 dp on every side.
    _playAgainRect = RectAround(cardCenter + playOffset, {Dp(190.0f) + Dp(16.0f), Dp(52.0f) + Dp(16.0f)});
    _gameOver->SetActive(false);
    _gameOverTime = -1.0f;
}

void Hud::Place(UiNode& rt, Vec2 center, Vec2 size) {
    rt.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rt.SetAnchoredPosition(center);
    rt.SetSizeDelta(size);
}

void Hud::PlaceLocal(UiNode& rt, Vec2 offset, Vec2 size) {
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetAnchoredPosition(offset);
    rt.SetSizeDelta(size);
}

void Hud::Stretch(UiNode& rt, float inset) {
    rt.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt.SetOffsets({inset, inset}, {-inset, -inset});
}

Rect Hud::RectAround(Vec2 center, Vec2 size) {
    return {center.X - size.X / 2.0f, center.Y - size.Y / 2.0f, size.X, size.Y};
}

UiLabel& Hud::Label(std::string name, UiNode& parent, float sizeDp, Color color, TextAlign anchor,
                    bool bold) {
    auto& label = NewRect<UiLabel>(std::move(name), parent);
    label.SetFont(*_font);
    label.SetFontSize(std::max(MinFontPx, RoundToInt(_layout.Dp * sizeDp)));
    label.SetBold(bold);
    label.SetColor(color);
    label.SetAlignment(anchor);
    return label;
}

UiImage& Hud::NewImage(std::string name, UiNode& parent, std::shared_ptr<platform::Sprite> sprite,
                       Color color) {
    auto& image = NewRect<UiImage>(std::move(name), parent);
    image.SetSprite(std::move(sprite));
    image.SetColor(color);
    image.SetType(UiImageType::Simple);
    return image;
}

UiImage& Hud::Pill(std::string name, Vec2 center, Vec2 size, float radiusDp, Color color) {
    UiImage& image = NewImage(std::move(name), *_content, _art->UiPanel(DpRounded(radiusDp)), color);
    image.SetType(UiImageType::Sliced);
    Place(image, center, size);
    return image;
}

void Hud::Shadow(UiLabel& text, float distance) {
    text.SetShadow(ShadowColor, {0.0f, -distance});
}

void Hud::SetAlpha(UiImage& graphic, float alpha) {
    graphic.SetColor(graphic.Color().WithAlpha(alpha));
}

void Hud::SetAlpha(UiLabel& graphic, float alpha) {
    graphic.SetColor(graphic.Color().WithAlpha(alpha));
}

UiLabel& Hud::Stat(const std::string& name, const std::string& label, Vec2 position, float width) {
    UiLabel& caption = Label(name + "Label", *_card, 10.0f, Palette::TextFaint, TextAlign::Center, true);
    caption.SetText(label);
    PlaceLocal(caption, position + Vec2{0.0f, Dp(12.0f)}, {width, Dp(14.0f)});
    UiLabel& value = Label(name, *_card, 20.0f, Palette::TextDim, TextAlign::Center, true);
    PlaceLocal(value, position + Vec2{0.0f, -Dp(10.0f)}, {width, Dp(26.0f)});
    return value;
}

int32_t Hud::DpRounded(float n) const {
    return RoundToInt(Dp(n));
}

std::string Hud::Grouped(int64_t value) {
    if (platform::Services::Installed() && platform::Services::Current().Info)
        return platform::Services::Current().Info->GroupDigits(value);
    return platform::AppInfo::GroupDigits(value, ",", "\3");
}

// ---- Behaviour -------------------------------------------------------------------------------------

void Hud::SetScore(int32_t score, bool roll) {
    _targetScore = score;
    if (roll) {
        _pulse = 0.0f;
        return;
    }
    _shownScore = static_cast<float>(score);
    if (_score) _score->SetText(Grouped(score));
}

void Hud::SetBest(int32_t best) {
    if (_best) _best->SetText(Grouped(best));
}

void Hud::SetCombo(int32_t combo, int32_t movesLeft) {
    if (!_combo) return;
    if (combo < 2) {
        _combo->SetText(std::string(EmDash));
        _combo->SetColor(Palette::TextDim);
    } else {
        _combo->SetText(Cat({Times, std::to_string(combo)}));
        _combo->SetColor(Palette::Accent);
    }
    // The live pips are the rightmost movesLeft ones; the last surviving move shows as a warning.
    for (int32_t i = 0; i < static_cast<int32_t>(_pips.size()); ++i) {
        UiImage& pip = *_pips[static_cast<size_t>(i)];
        pip.SetEnabled(combo > 0);
        if (i < 3 - movesLeft)
            pip.SetColor(Palette::WithAlpha(Palette::TextFaint, 0.5f));
        else if (movesLeft == 1)
            pip.SetColor(Palette::Blocks[0]);
        else
            pip.SetColor(Palette::Accent);
    }
}

void Hud::SetSound(bool on) {
    if (!_soundIcon) return;
    _soundIcon->SetSprite(on ? _soundOnSprite : _soundOffSprite);
    _soundIcon->SetColor(on ? Palette::TextDim : Palette::TextFaint);
}

void Hud::ToggleFps() {
    if (_fps) _fps->SetActive(!_fps->Active());
}

bool Hud::FpsShown() const {
    return _fps && _fps->Active();
}

void Hud::SetFps(std::string text) {
    if (_fps) _fps->SetText(std::move(text));
}

void Hud::SetUpdate(UpdateState state, float progress, std::string_view version) {
    std::string text;
    switch (state) {
        case UpdateState::Available:
            text = Cat({"Update ", version, " available ", MiddleDot, " tap to download"});
            break;
        case UpdateState::Downloading: {
            // Out-of-range or NaN progress from a broken transfer reads as its nearest end.
            const float p = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
            text = Cat({"Downloading update", Ellipsis, " ", std::to_string(RoundToInt(p * 100.0f)), "%"});
            break;
        }
        case UpdateState::Ready:
            text = Cat({"Update ", version, " ready ", MiddleDot, " tap to install"});
            break;
        case UpdateState::NeedsPermission:
            text = "Allow Tilewick to install updates, then come back";
            break;
        case UpdateState::Installing:
            text = Cat({"Installing update", Ellipsis});
            break;
        case UpdateState::None:
        default:
            break;
    }
    if (!_updatePill) return;
    // A hidden pill keeps its last text.
    const bool shown = !text.empty();
    if (shown) _updateText->SetText(std::move(text));
    _updatePill->SetActive(shown);
}

bool Hud::UpdateShown() const {
    return _updatePill && _updatePill->Active();
}

void Hud::ShowMove(const core::MoveResult& move) {
    const int32_t lines = move.Clears ? move.Clears->Lines() : 0;
    if (lines <= 0 || !_popup) return;
    if (move.AllClear) {
        _praise->SetText("ALL CLEAR!");
        _praise->SetColor(Palette::Accent);
    } else {
        _praise->SetText(std::string(Praise[static_cast<size_t>(std::min(lines, 5))]));
        _praise->SetColor(Palette::Text);
    }
    _points->SetText("+" + Grouped(move.Score.Total));
    const int32_t m = move.Score.Multiplier;
    if (m >= 2) {
        const std::string mult = std::to_string(m);
        _comboLine->SetText(
            Cat({"COMBO ", Times, mult, "   (", Grouped(move.Score.ClearBase), " ", Times, " ", mult, ")"}));
    } else {
        _comboLine->SetText("");
    }
    _popup->SetActive(true);
    _popupTime = 0.0f;
    DrawPopup();
}

void Hud::DrawPopup() {
    const float t = _popupTime;
    float offsetY;
    float scale;
    float alpha;
    if (t < PopIn) {
        const float u = t / PopIn;
        const float e = Ease::OutBack(u, PopOvershoot);
        offsetY = -PopRiseDp + PopRiseDp * e;
        scale = PopStartScale + PopScaleGain * e;
        alpha = std::clamp(u, 0.0f, 1.0f);
    } else if (t < PopIn + PopHold) {
        offsetY = 0.0f;
        scale = 1.0f;
        alpha = 1.0f;
    } else {
        const float w = Ease::InQuad((t - PopIn - PopHold) / PopOut);
        offsetY = PopExitRiseDp * w;
        scale = 1.0f + PopExitGrowth * w;
        alpha = 1.0f - w;
    }
    _popup->SetAnchoredPosition({_layout.BoardCenter.X, _layout.BoardCenter.Y + offsetY * _layout.Dp});
    _popup->SetLocalScale({scale, scale, 1.0f});
    SetAlpha(*_praise, alpha);
    SetAlpha(*_points, alpha);
    SetAlpha(*_comboLine, alpha);
}

void Hud::ShowGameOver(int32_t score, int32_t lines, const Stats& stats, bool isNewBest) {
    if (!_gameOver) return;
    _overScore->SetText(Grouped(score));
    _overNewBest->SetActive(isNewBest);
    _overBest->SetText(Grouped(stats.Best));
    _overLines->SetText(Grouped(lines));
    _overGames->SetText(Grouped(stats.Games));
    _gameOver->SetActive(true);
    _gameOver->SetGroupAlpha(0.0f);
    _gameOverTime = 0.0f;
}

void Hud::HideGameOver() {
    if (_gameOver) _gameOver->SetActive(false);
    _gameOverTime = -1.0f;
}

bool Hud::GameOverShown() const {
    return _gameOver && _gameOver->Active();
}

bool Hud::GameOverReady() const {
    return GameOverShown() && _gameOverTime > GameOverReadyTime;
}

void Hud::Tick(float dt) {
    // Score roll: a lower score is never rolled down.
    const float target = static_cast<float>(_targetScore);
    if (_shownScore < target) {
        const float step = std::max((target - _shownScore) * dt * RollRate, dt * RollMinRate);
        _shownScore = std::min(target, _shownScore + step);
        if (_score) _score->SetText(Grouped(std::lrint(_shownScore)));
    } else if (_shownScore > target) {
        _shownScore = target;
        if (_score) _score->SetText(Grouped(_targetScore));
    }

    if (_pulse < 1.0f) {
        _pulse = std::min(1.0f, _pulse + dt / PulseTime);
        const float k = _pulse < PulsePeak ? _pulse / PulsePeak : 1.0f - (_pulse - PulsePeak) / PulseFall;
        const float s = 1.0f + PulseGrowth * std::clamp(k, 0.0f, 1.0f);
        if (_score) _score->SetLocalScale({s, s, 1.0f});
    }

    if (_popupTime >= 0.0f) {
        _popupTime += dt;
        if (_popupTime >= PopIn + PopHold + PopOut) {
            _popup->SetActive(false);
            _popupTime = -1.0f;
        } else {
            DrawPopup();
        }
    }

    if (_gameOverTime >= 0.0f) {
        _gameOverTime += dt;
        const float e = Ease::OutQuad((_gameOverTime - FadeDelay) / FadeTime);
        _gameOver->SetGroupAlpha(e);
        const float s = CardStartScale + CardScaleGain * e;
        _card->SetLocalScale({s, s, 1.0f});
    }
}

}  // namespace tilewick
