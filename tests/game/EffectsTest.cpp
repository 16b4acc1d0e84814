#include "game/Effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "core/Shapes.h"
#include "game/Art.h"
#include "game/Layout.h"
#include "game/Palette.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/desktop/DesktopStartup.h"

namespace tilewick {
namespace {

using platform::SpriteRenderer;
using platform::Vec2;

std::vector<int32_t> RowCells(int32_t row) {
    std::vector<int32_t> cells;
    for (int32_t c = 0; c < 8; ++c) cells.push_back(row * 8 + c);
    return cells;
}

// The cells of full rows and columns: rows' runs first, then the columns' cells not yet listed.
std::vector<int32_t> LineCells(const std::vector<int32_t>& rows, const std::vector<int32_t>& cols) {
    std::vector<int32_t> cells;
    std::set<int32_t> seen;
    for (int32_t r : rows)
        for (int32_t i : RowCells(r))
            if (seen.insert(i).second) cells.push_back(i);
    for (int32_t c : cols)
        for (int32_t r = 0; r < 8; ++r)
            if (seen.insert(r * 8 + c).second) cells.push_back(r * 8 + c);
    return cells;
}

class EffectsTest : public ::testing::Test {
protected:
    EffectsTest() {
        art.Build(layout.BlockPx, layout.BlockRadiusPx);
        effects.Apply(art, layout);
    }

    // A move that cleared these cells, each of colour (index mod 7) + 1, with a piece of pieceColor.
    std::unique_ptr<core::MoveResult> Move(std::vector<int32_t> cells, int32_t pieceColor = 6) {
        std::vector<int32_t> colors;
        for (size_t i = 0; i < cells.size(); ++i) colors.push_back(static_cast<int32_t>(i % 7) + 1);
        auto clears = std::make_shared<const core::ClearResult>(std::vector<int32_t>{},
                                                                std::vector<int32_t>{}, std::move(cells));
        return std::make_unique<core::MoveResult>(
            core::MoveResult{0,
                             core::Piece(1, core::Shapes::Find("dot"), pieceColor),
                             0,
                             0,
                             {0},
                             clears,
                             std::move(colors),
                             1,
                             core::MoveScore(1, 10, 10, 11, 1),
                             false,
                             false,
                             false});
    }

    platform::SceneObject& Root() const { return world.Child(0); }
    size_t Count(const char* name, bool active) const {
        size_t n = 0;
        for (size_t i = 0; i < Root().ChildCount(); ++i)
            n += Root().Child(i).Name() == name && Root().Child(i).Active() == active;
        return n;
    }
    void Ticks(int n, float dt) {
        for (int i = 0; i < n; ++i) effects.Tick(dt);
    }

    platform::InstalledServices _services;
    platform::Scene scene;
    platform::SceneObject& world = scene.CreateObject("World");
    const Layout layout = Layout::Compute(1080, 2400, {0, 0, 1080, 2400}, 420.0f);
    Art art;
    Effects effects{world};
};

TEST_F(EffectsTest, OneRowGivesEightPopsAndTwoShardsPerCell) {
    const auto move = Move(RowCells(2), 6);
    effects.PlayClear(*move);
    EXPECT_EQ(effects.ActivePops(), 8u);
    EXPECT_EQ(effects.ActiveShards(), 16u);
    EXPECT_EQ(Root().Name(), "Effects");
    ASSERT_EQ(Root().ChildCount(), 24u);
    const float dp = layout.Dp;
    for (size_t i = 0; i < 8; ++i) {
        const platform::SceneObject& pop = Root().Child(i);
        const int32_t cell = move->Clears->Cells[i];
        ASSERT_EQ(pop.Name(), "Pop");
        EXPECT_EQ(pop.LocalPosition().XY(), layout.CellCenter(cell));
        const auto* block = pop.GetComponent<SpriteRenderer>();
        EXPECT_EQ(block->Sprite(), art.Blocks()[static_cast<size_t>(move->ClearedColors[i] - 1)]);
        EXPECT_EQ(block->Color(), (platform::Color{1, 1, 1, 1}));
        EXPECT_EQ(block->SortingOrder(), Effects::SortPop);
        ASSERT_EQ(pop.ChildCount(), 1u);
        EXPECT_EQ(pop.Child(0).Name(), "Flash");
        const auto* flash = pop.Child(0).GetComponent<SpriteRenderer>();
        EXPECT_EQ(flash->Sprite(), art.White());
        EXPECT_EQ(flash->Color(), (platform::Color{1, 1, 1, 0.85f}));
        EXPECT_EQ(flash->SortingOrder(), Effects::SortFlash);

        for (size_t j = 0; j < 2; ++j) {
            const platform::SceneObject& shard = Root().Child(8 + 2 * i + j);
            ASSERT_EQ(shard.Name(), "Shard");
            const auto* r = shard.GetComponent<SpriteRenderer>();
            // Drawn once at spawn: at the cell's centre, full size, opaque.
            EXPECT_EQ(shard.LocalPosition().XY(), layout.CellCenter(cell));
            const float side = shard.LocalScale().X * static_cast<float>(layout.BlockPx);
            EXPECT_GE(side, 5 * dp - 1e-3f);
            EXPECT_LE(side, 11 * dp + 1e-3f);
            EXPECT_EQ(r->Sprite(), art.White());
            EXPECT_EQ(r->SortingOrder(), Effects::SortShard);
            const platform::Color want = Palette::Block(j == 0 ? move->ClearedColors[i] : 6);
            EXPECT_EQ(r->Color(), want) << "cell " << i << " shard " << j;
        }
    }
}

TEST_F(EffectsTest, ManyCellsGetOneShardEach) {
    const auto move = Move(LineCells({1, 4, 6}, {0, 3, 7}));
    ASSERT_EQ(move->Clears->Cells.size(), 39u);
    effects.PlayClear(*move);
    EXPECT_EQ(effects.ActivePops(), 39u);
    EXPECT_EQ(effects.ActiveShards(), 39u);
    // Each shard is in its cell's former colour.
    for (size_t i = 0; i < 39; ++i) {
        const auto* r = Root().Child(39 + i).GetComponent<SpriteRenderer>();
        EXPECT_EQ(r->Color(), Palette::Block(move->ClearedColors[i])) << i;
    }
    // 23 cells is the first count with a single shard each; 22 still gets two.
    effects.Reset();
    effects.PlayClear(*Move(LineCells({0, 1}, {0, 1, 2})));  // 16 + 3 x 6 = 34 cells
    EXPECT_EQ(effects.ActiveShards(), 34u);
    effects.Reset();
    const std::vector<int32_t> all = LineCells({0, 1, 2, 3, 4, 5, 6, 7}, {});
    effects.PlayClear(*Move(std::vector<int32_t>(all.begin(), all.begin() + 22)));
    EXPECT_EQ(effects.ActiveShards(), 44u);
    effects.Reset();
    effects.PlayClear(*Move(std::vector<int32_t>(all.begin(), all.begin() + 23)));
    EXPECT_EQ(effects.ActiveShards(), 23u);
}

TEST_F(EffectsTest, ShardsStopAtFortyFourActive) {
    const size_t after[] = {16, 32, 44, 44};
    for (int32_t k = 0; k < 4; ++k) {
        effects.PlayClear(*Move(RowCells(k)));
        EXPECT_EQ(effects.ActiveShards(), after[k]) << "clear " << k;
        EXPECT_EQ(effects.ActivePops(), 8u * static_cast<size_t>(k + 1));
    }
}

TEST_F(EffectsTest, AllClearBurstIgnoresTheLimit) {
    for (int32_t k = 0; k < 3; ++k) effects.PlayClear(*Move(RowCells(k)));
    ASSERT_EQ(effects.ActiveShards(), 44u);
    const size_t first = Root().ChildCount();
    effects.PlayAllClear();
    EXPECT_EQ(effects.ActiveShards(), 108u);
    ASSERT_EQ(Root().ChildCount(), first + 64);
    for (size_t i = 0; i < 64; ++i) {
        const platform::SceneObject& shard = Root().Child(first + i);
        EXPECT_EQ(shard.LocalPosition().XY(), layout.BoardCenter);
        const platform::Color want =
            i % 3 == 0 ? Palette::Accent : Palette::Blocks[i % static_cast<size_t>(Palette::Size())];
        EXPECT_EQ(shard.GetComponent<SpriteRenderer>()->Color(), want) << i;
        const float side = shard.LocalScale().X * static_cast<float>(layout.BlockPx);
        EXPECT_GE(side, 6 * layout.Dp - 1e-3f);
        EXPECT_LE(side, 14 * layout.Dp + 1e-3f);
    }
}

TEST_F(EffectsTest, LifetimesOfPopsAndShards) {
    effects.PlayClear(*Move(RowCells(0)));
    effects.PlayAllClear();
    const float dt = 0.005f;
    Ticks(45, dt);  // 0.225 s
    EXPECT_EQ(effects.ActivePops(), 8u);
    Ticks(2, dt);  // 0.235 s
    EXPECT_EQ(effects.ActivePops(), 0u);
    EXPECT_EQ(Count("Pop", true), 0u);
    Ticks(78, dt);  // 0.625 s: every clear shard is done, no burst shard yet
    EXPECT_EQ(effects.ActiveShards(), 64u);
    Ticks(78, dt);  // 1.015 s
    Ticks(2, dt);   // 1.025 s
    EXPECT_EQ(effects.ActiveShards(), 0u);
    EXPECT_EQ(Count("Shard", true), 0u);
}

TEST_F(EffectsTest, PopSwellsAndFades) {
    effects.PlayClear(*Move({27}));
    effects.Tick(Effects::PopTime / 2);  // OutQuad(0.5) = 0.75
    const platform::SceneObject& pop = Root().Child(0);
    EXPECT_FLOAT_EQ(pop.LocalScale().X, 1.375f);
    EXPECT_FLOAT_EQ(pop.LocalScale().Y, 1.375f);
    EXPECT_EQ(pop.LocalScale().Z, 1.0f);
    EXPECT_FLOAT_EQ(pop.GetComponent<SpriteRenderer>()->Color().A, 0.25f);
    EXPECT_FLOAT_EQ(pop.Child(0).GetComponent<SpriteRenderer>()->Color().A, 0.85f * 0.25f);
}

TEST_F(EffectsTest, AShardFliesOutFallsShrinksAndFades) {
    effects.PlayClear(*Move({36}));
    ASSERT_EQ(effects.ActiveShards(), 2u);
    const platform::SceneObject& shard = Root().Child(1);
    const Vec2 origin = layout.CellCenter(36);
    const float startScale = shard.LocalScale().X;
    float lastAlpha = 1.0f;
    int frames = 0;
    while (shard.Active() && frames < 100) {
        effects.Tick(1.0f / 60.0f);
        const float a = shard.GetComponent<SpriteRenderer>()->Color().A;
        EXPECT_LE(a, lastAlpha);
        lastAlpha = a;
        ++frames;
    }
    ASSERT_FALSE(shard.Active()) << "retired after its delay and flight";
    EXPECT_GE(frames, 33);  // 0.54 s
    EXPECT_LE(frames, 37);  // 0.61 s
    // Its last drawing is the end of the flight: 55 % of its size, transparent, 70 dp lower than the
    // end of a straight flight of 26 to 80 dp.
    EXPECT_FLOAT_EQ(shard.LocalScale().X, 0.55f * startScale);
    EXPECT_EQ(lastAlpha, 0.0f);
    const Vec2 p = shard.LocalPosition().XY();
    const float dp = layout.Dp;
    const float flown = std::hypot(p.X - origin.X, p.Y + 70 * dp - origin.Y);
    EXPECT_GE(flown, 26 * dp - 0.01f);
    EXPECT_LE(flown, 80 * dp + 0.01f);
    EXPECT_LE(std::fabs(shard.LocalRotation()), 270.0f);
}

TEST_F(EffectsTest, ResetRetiresEverythingAndThePoolsAreReused) {
    effects.PlayClear(*Move(RowCells(5)));
    effects.PlayAllClear();
    const size_t objects = Root().ChildCount();
    effects.Reset();
    EXPECT_EQ(effects.ActivePops(), 0u);
    EXPECT_EQ(effects.ActiveShards(), 0u);
    EXPECT_EQ(Count("Pop", true) + Count("Shard", true), 0u);
    const Vec2 before = Root().Child(0).LocalPosition().XY();
    effects.Tick(0.1f);
    EXPECT_EQ(Root().Child(0).LocalPosition().XY(), before) << "nothing moves after a reset";

    for (int round = 0; round < 3; ++round) {
        effects.PlayClear(*Move(RowCells(1)));
        effects.PlayAllClear();
        EXPECT_EQ(effects.ActiveShards(), 80u);
        Ticks(130, 1.0f / 120.0f);
    }
    EXPECT_EQ(Root().ChildCount(), objects) << "no object made once the pools have grown";
    EXPECT_EQ(effects.PooledPops(), 8u);
    EXPECT_EQ(effects.PooledShards(), 80u);
}

TEST_F(EffectsTest, ReusedShardsShowTheRebuiltSprites) {
    effects.PlayClear(*Move(RowCells(0)));
    Ticks(80, 1.0f / 60.0f);
    art.Build(layout.BlockPx, layout.BlockRadiusPx);
    effects.Apply(art, layout);
    effects.PlayClear(*Move(RowCells(3), 2));
    for (size_t i = 0; i < Root().ChildCount(); ++i) {
        const platform::SceneObject& o = Root().Child(i);
        const auto* r = o.GetComponent<SpriteRenderer>();
        ASSERT_FALSE(r->Sprite()->Destroyed()) << o.Name() << " " << i;
        if (o.Name() == "Shard") {
            EXPECT_EQ(r->Sprite(), art.White());
        }
    }
}

}  // namespace
}  // namespace tilewick
