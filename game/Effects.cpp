#include "game/Effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/Art.h"
#include "game/Ease.h"
#include "game/Palette.h"
#include "platform/Services.h"

namespace tilewick {

namespace {
constexpr platform::Color White{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float PopFlashAlpha = 0.85f;
constexpr float PopGrowth = 0.5f;     // extra scale at the end of a pop
constexpr float ShardShrink = 0.45f;  // a shard ends at 55 % of its size
constexpr float ShardFallDp = 70.0f;  // drop at the end of the flight
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

size_t ColorIndex(int32_t color) {
    return static_cast<size_t>((std::max(color, 1) - 1) % Palette::Size());
}
}  // namespace

Effects::Effects(platform::SceneObject& parent) : _root(&parent.CreateChild("Effects")) {}

void Effects::Apply(Art& art, const Layout& layout) {
    _art = &art;
    _layout = layout;
    Reset();
}

void Effects::Reset() {
    for (Pop* pop : _pops) Retire(*pop);
    _pops.clear();
    for (Shard* shard : _shards) Retire(*shard);
    _shards.clear();
}

void Effects::PlayClear(const core::MoveResult& move) {
    if (!_art || !move.Clears) return;
    const std::vector<int32_t>& cells = move.Clears->Cells;
    const size_t n = cells.size();
    const auto formerColor = [&](size_t i) {
        return i < move.ClearedColors.size() ? move.ClearedColors[i] : move.Piece.Color();
    };
    for (size_t i = 0; i < n; ++i) SpawnPop(cells[i], formerColor(i));
    if (n == 0) return;

    const int32_t perCell =
        std::clamp(MaxShards / std::max<int32_t>(1, static_cast<int32_t>(n)), 1, ShardsPerCell);
    platform::RandomSource& random = *platform::Services::Current().Random;
    const float dp = _layout.Dp;
    const auto limit = static_cast<size_t>(MaxShards);
    for (size_t i = 0; i < n; ++i) {
        if (_shards.size() >= limit) return;
        for (int32_t j = 0; j < perCell && _shards.size() < limit; ++j) {
            const float angle = random.Value() * TwoPi;
            Shard& shard = TakeShard();
            shard.Origin = _layout.CellCenter(std::clamp(cells[i], 0, 63));
            shard.Direction = {std::cos(angle), std::sin(angle)};
            shard.Distance = dp * (random.Value() * 54.0f + 26.0f);
            shard.Spin = (random.Value() - 0.5f) * 540.0f;
            shard.Delay = random.Value() * 0.07f;
            shard.Size = dp * (random.Value() * 6.0f + 5.0f);
            shard.Color =
                Palette::Block(j == 0 ? std::max(formerColor(i), 1) : std::max(move.Piece.Color(), 1));
            shard.Time = 0.0f;
            shard.Life = ShardTime;
            _shards.push_back(&shard);
            Draw(shard);
        }
    }
}

void Effects::PlayAllClear() {
    if (!_art) return;
    platform::RandomSource& random = *platform::Services::Current().Random;
    const float dp = _layout.Dp;
    for (int32_t i = 0; i < BurstShards; ++i) {
        const float jitter = random.Value();
        Shard& shard = TakeShard();
        shard.Origin = _layout.BoardCenter;
        const float angle = (static_cast<float>(i) + 0.6f * jitter) / static_cast<float>(BurstShards) * TwoPi;
        shard.Direction = {std::cos(angle), std::sin(angle)};
        shard.Distance = dp * (random.Value() * 150.0f + 90.0f);
        shard.Spin = (random.Value() - 0.5f) * 720.0f;
        shard.Delay = random.Value() * 0.12f;
        shard.Size = dp * (random.Value() * 8.0f + 6.0f);
        shard.Color =
            i % 3 == 0 ? Palette::Accent : Palette::Blocks[static_cast<size_t>(i % Palette::Size())];
        shard.Time = 0.0f;
        shard.Life = BurstLife;
        _shards.push_back(&shard);
        Draw(shard);
    }
}

void Effects::Tick(float dt) {
    for (size_t k = _pops.size(); k-- > 0;) {
        Pop& pop = *_pops[k];
        pop.Time += dt;
        const float e = Ease::OutQuad(pop.Time / PopTime);
        const float s = 1.0f + PopGrowth * e;
        pop.Root->SetLocalScale({s, s, 1.0f});
        pop.Block->SetColor(White.WithAlpha(1.0f - e));
        pop.Flash->SetColor(White.WithAlpha(PopFlashAlpha * (1.0f - e)));
        if (pop.Time >= PopTime) {
            Retire(pop);
            _pops.erase(_pops.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    for (size_t k = _shards.size(); k-- > 0;) {
        Shard& shard = *_shards[k];
        shard.Time += dt;
        Draw(shard);
        if (shard.Time >= shard.Delay + shard.Life) {
            Retire(shard);
            _shards.erase(_shards.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
}

void Effects::SpawnPop(int32_t cell, int32_t color) {
    Pop* pop;
    if (_freePops.empty()) {
        pop = &NewPop();
    } else {
        pop = _freePops.back();
        _freePops.pop_back();
    }
    pop->Root->SetActive(true);
    const platform::Vec2 center = _layout.CellCenter(std::clamp(cell, 0, 63));
    pop->Root->SetLocalPosition({center.X, center.Y, 0.0f});
    pop->Root->SetLocalScale({1.0f, 1.0f, 1.0f});
    pop->Block->SetSprite(_art->Blocks()[ColorIndex(color)]);
    pop->Block->SetColor(White);
    pop->Flash->SetSprite(_art->White());
    pop->Flash->SetColor(White.WithAlpha(PopFlashAlpha));
    pop->Time = 0.0f;
    _pops.push_back(pop);
}

Effects::Pop& Effects::NewPop() {
    auto pop = std::make_unique<Pop>();
    pop->Root = &_root->CreateChild("Pop");
    pop->Block = &pop->Root->AddComponent<platform::SpriteRenderer>();
    pop->Block->SetSortingOrder(SortPop);
    platform::SceneObject& flash = pop->Root->CreateChild("Flash");
    pop->Flash = &flash.AddComponent<platform::SpriteRenderer>();
    pop->Flash->SetSortingOrder(SortFlash);
    _popStore.push_back(std::move(pop));
    // Room for every record in both lists, so moving records between them never allocates.
    _pops.reserve(_popStore.size());
    _freePops.reserve(_popStore.size());
    return *_popStore.back();
}

Effects::Shard& Effects::TakeShard() {
    if (!_freeShards.empty()) {
        Shard* shard = _freeShards.back();
        _freeShards.pop_back();
        shard->Root->SetActive(true);
        return *shard;
    }
    auto shard = std::make_unique<Shard>();
    shard->Root = &_root->CreateChild("Shard");
    shard->Renderer = &shard->Root->AddComponent<platform::SpriteRenderer>();
    shard->Renderer->SetSprite(_art->White());
    shard->Renderer->SetSortingOrder(SortShard);
    _shardStore.push_back(std::move(shard));
    _shards.reserve(_shardStore.size());
    _freeShards.reserve(_shardStore.size());
    return *_shardStore.back();
}

void Effects::Draw(Shard& shard) const {
    const float dp = _layout.Dp;
    const float t = std::clamp((shard.Time - shard.Delay) / shard.Life, 0.0f, 1.0f);
    const float travel = Ease::OutQuad(t) * shard.Distance;
    const float x = shard.Origin.X + shard.Direction.X * travel;
    const float y = shard.Origin.Y + shard.Direction.Y * travel + -ShardFallDp * dp * (t * t);
    shard.Root->SetLocalPosition({x, y, 0.0f});
    shard.Root->SetLocalRotation(t * shard.Spin);
    const float s = (1.0f - ShardShrink * t) * shard.Size / static_cast<float>(_layout.BlockPx);
    shard.Root->SetLocalScale({s, s, 1.0f});
    // Set on every draw, so a shard reused after a rebuild of the sprite set shows the new sprite.
    shard.Renderer->SetSprite(_art->White());
    shard.Renderer->SetColor(shard.Color.WithAlpha(1.0f - t * t));
}

void Effects::Retire(Pop& pop) {
    pop.Root->SetActive(false);
    _freePops.push_back(&pop);
}

void Effects::Retire(Shard& shard) {
    shard.Root->SetActive(false);
    _freeShards.push_back(&shard);
}

}  // namespace tilewick
