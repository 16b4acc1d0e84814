// The HUD's texts drawn ahead of use through the real text rasterizer and the App's kind of atlas:
// once the warm-up has run, no text the HUD shows in play or on the game-over card packs a glyph.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ClearResult.h"
#include "core/Shapes.h"
#include "game/Art.h"
#include "game/Hud.h"
#include "game/Layout.h"
#include "platform/DrawList.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/TextureAtlas.h"
#include "platform/desktop/DesktopStartup.h"
#include "platform/sdl/SdlTextRasterizer.h"

namespace tilewick {
namespace {

constexpr float Dt = 1.0f / 120.0f;

// A clearing move of `lines` lines with that score (the board's cells do not matter to the HUD).
core::MoveResult Clearing(int32_t lines, bool allClear, core::MoveScore score) {
    std::vector<int32_t> rows;
    std::vector<int32_t> cols;
    for (int32_t i = 0; i < lines; ++i) (i < 8 ? rows : cols).push_back(i % 8);
    auto clears = std::make_shared<const core::ClearResult>(rows, cols, std::vector<int32_t>{});
    return core::MoveResult{0,     core::Piece(1, core::Shapes::Find("dot"), 1),
                            0,     0,
                            {0},   clears,
                            {},    score.Multiplier,
                            score, allClear,
                            false, false};
}

class HudWarmupTest : public ::testing::Test {
protected:
    HudWarmupTest() : layout(Layout::Compute(Width, Height, {0, 0, float(Width), float(Height)}, 420.0f)) {
        scene.SetScreenSize({float(Width), float(Height)});
        scene.SetTextRasterizer(&text);
        scene.SetAtlas(&atlas);
        art.UseAtlas(&atlas);
        hud = std::make_unique<Hud>(scene.CreateObject("Tilewick"));
        art.Build(layout.BlockPx, layout.BlockRadiusPx);
        hud->Apply(layout, art);
    }

    // One frame of the HUD drawn (its labels lay out what changed); how many pictures it packed.
    long long PackedByAFrame() {
        const long long before = atlas.Allocations();
        hud->Tick(Dt);
        scene.BuildDrawList(list);
        return atlas.Allocations() - before;
    }

    static constexpr int Width = 1080;
    static constexpr int Height = 2400;
    platform::InstalledServices _services;
    platform::TextureAtlas atlas;
    platform::SdlTextRasterizer text{atlas};
    platform::Scene scene;
    const Layout layout;
    Art art;
    std::unique_ptr<Hud> hud;
    platform::DrawList list;
};

TEST_F(HudWarmupTest, WarmingUpIsPendingWorkUntilItIsDone) {
    EXPECT_TRUE(scene.HasPendingWork());
    // A deadline already past runs nothing.
    scene.Warmup().Run(text, platform::TextWarmup::Clock::now());
    EXPECT_TRUE(scene.HasPendingWork());
    scene.Warmup().Finish(text);
    EXPECT_FALSE(scene.HasPendingWork());
}

TEST_F(HudWarmupTest, NoTextOfPlayOrOfTheCardPacksAGlyphOnceWarm) {
    PackedByAFrame();  // the opening's own texts
    scene.Warmup().Finish(text);
    struct Case {
        int32_t Lines;
        bool AllClear;
        core::MoveScore Score;
    };
    const Case cases[] = {
        {1, false, {3, 10, 10, 13, 1}},
        {2, false, {4, 30, 60, 64, 2}},
        {3, false, {5, 60, 240, 245, 4}},
        {4, false, {9, 100, 900, 909, 9}},
        {5, false, {9, 150, 25'650, 25'659, 171}},
        {6, true, {5, 1'200, 86'385'600, 86'385'605, 71'988}},
    };
    for (const Case& c : cases) {
        hud->ShowMove(Clearing(c.Lines, c.AllClear, c.Score));
        hud->SetCombo(c.Score.Multiplier, 3);
        hud->SetScore(c.Score.Total, true);
        hud->SetBest(c.Score.Total);
        for (int frame = 0; frame < 30; ++frame)
            EXPECT_EQ(PackedByAFrame(), 0) << c.Lines << " lines, frame " << frame;
    }
    hud->ShowGameOver(90'817'263, 4'512, {987'654'321, 1'234, 0, 0}, true);
    for (int frame = 0; frame < 60; ++frame) EXPECT_EQ(PackedByAFrame(), 0) << "card, frame " << frame;
}

// The seam sees what the warm-up spares: the same popup on a cold HUD packs its glyphs.
TEST_F(HudWarmupTest, AColdPopupPacksItsGlyphs) {
    PackedByAFrame();
    hud->ShowMove(Clearing(3, false, {5, 60, 240, 245, 4}));
    EXPECT_GT(PackedByAFrame(), 0);
}

}  // namespace
}  // namespace tilewick
