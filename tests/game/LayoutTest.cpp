#include "game/Layout.h"

#include <gtest/gtest.h>

namespace tilewick {
namespace {

Layout FullScreen(int32_t w, int32_t h, float dpi) {
    return Layout::Compute(w, h, {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)}, dpi);
}

// The reference phone: every value is exact in 32-bit floats, so any regrouping of a formula shows.
TEST(Layout, TallPhoneAt420DpiIsExact) {
    const Layout l = FullScreen(1080, 2400, 420.0f);
    EXPECT_EQ(l.ScreenWidth, 1080);
    EXPECT_EQ(l.ScreenHeight, 2400);
    EXPECT_EQ(l.Dp, 2.625f);
    EXPECT_EQ(l.Cell, 118.59375f);  // the width candidate is the smallest
    EXPECT_EQ(l.CellGap, 10.0f);
    EXPECT_EQ(l.BlockPx, 109);
    EXPECT_EQ(l.BlockRadiusPx, 24);
    EXPECT_EQ(l.BoardPadding, 18.0f);
    EXPECT_EQ(l.GridSize, 948.75f);
    EXPECT_EQ(l.BoardSize, 984.75f);
    EXPECT_EQ(l.TraySlotWidth, 328.25f);
    EXPECT_EQ(l.TraySlotHeight, 360.84375f);
    EXPECT_EQ(l.DragLift, 136.3828125f);
    EXPECT_EQ(l.CenterX, 540.0f);
    EXPECT_EQ(l.BoardCenter, (platform::Vec2{540.0f, 1238.671875f}));
    EXPECT_EQ(l.GridTopLeft, (platform::Vec2{65.625f, 1713.046875f}));
    EXPECT_EQ(l.TrayCenter, (platform::Vec2{540.0f, 529.125f}));
    EXPECT_EQ(l.BrandY, 2011.921875f);
    EXPECT_EQ(l.HeaderY, 1851.796875f);
}

// The whole-pixel measures, where a rounding that sends halves away from zero would show.
TEST(Layout, WholePixelMeasures) {
    struct Case {
        const char* name;
        int32_t w, h;
        float dpi;
        float dp, cell;
        float cellGap;
        int32_t blockPx, blockRadiusPx;
        float boardPadding;
    };
    const Case cases[] = {
        // density unknown: the safe width is 390 dp
        {"1080x2400 at 0 dpi", 1080, 2400, 0.0f, 2.76923f, 117.6923f, 10, 108, 24, 19},
        {"1080x2400 at 60 dpi (still unknown)", 1080, 2400, 60.0f, 2.76923f, 117.6923f, 10, 108, 24, 19},
        // 70.5 rounds down to 70
        {"720x1280 at 320 dpi", 720, 1280, 320.0f, 2.0f, 77.5f, 7, 70, 15, 14},
        // both screen candidates exceed the 54 dp cap
        {"2560x1600 at 320 dpi", 2560, 1600, 320.0f, 2.0f, 108.0f, 9, 99, 22, 14},
        // 2 dp = 4.5 rounds down to 4; 7 dp = 15.75 rounds to 16
        {"480x1000 at 360 dpi", 480, 1000, 360.0f, 2.25f, 45.9375f, 4, 42, 9, 16},
        // 7 dp = 17.5 rounds up to 18
        {"1080x2400 at 400 dpi", 1080, 2400, 400.0f, 2.5f, 119.375f, 10, 109, 24, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Layout l = FullScreen(c.w, c.h, c.dpi);
        EXPECT_NEAR(l.Dp, c.dp, 1e-4f);
        EXPECT_NEAR(l.Cell, c.cell, 1e-3f);
        EXPECT_EQ(l.CellGap, c.cellGap);
        EXPECT_EQ(l.BlockPx, c.blockPx);
        EXPECT_EQ(l.BlockRadiusPx, c.blockRadiusPx);
        EXPECT_EQ(l.BoardPadding, c.boardPadding);
        EXPECT_EQ(l.BoardSize, l.GridSize + 2.0f * l.BoardPadding);
    }
}

TEST(Layout, SmallPhoneAt320DpiCentresTheStack) {
    const Layout l = FullScreen(720, 1280, 320.0f);
    EXPECT_EQ(l.BoardSize, 648.0f);
    EXPECT_EQ(l.TrayCenter, (platform::Vec2{360.0f, 180.0f}));
}

TEST(Layout, HeightLimitedStackOverflowsBothEdgesEqually) {
    const Layout l = FullScreen(1080, 1600, 420.0f);
    ASSERT_LT(l.Cell, (l.Safe.Width - 50.0f * l.Dp) / 8.0f);  // the height candidate won
    const float stackTop = l.BrandY + 15.0f * l.Dp;
    const float stackBottom = l.TrayCenter.Y - l.TraySlotHeight / 2.0f;
    const float overTop = stackTop - 1600.0f;
    const float overBottom = 0.0f - stackBottom;
    EXPECT_NEAR(overTop, overBottom, 1e-3f);
    // 12 dp taller than the safe area, less up to a pixel for each of the two rounded paddings
    EXPECT_NEAR(overTop, 6.0f * l.Dp, 0.5f);
}

TEST(Layout, SmallSafeAreasKeepTheMinimumCellAndBlock) {
    // A narrow screen at a high density: the board then overflows the safe width.
    const Layout narrow = FullScreen(300, 2000, 480.0f);
    EXPECT_EQ(narrow.Cell, 54.0f);  // 18 dp
    EXPECT_GT(narrow.BoardSize, narrow.Safe.Width);
    // A tiny screen at a low density: the block would be 6 pixels.
    const Layout tiny = FullScreen(100, 100, 64.0f);
    EXPECT_FLOAT_EQ(tiny.Cell, 7.2f);  // 18 dp
    EXPECT_EQ(tiny.BlockPx, Layout::MinBlockPx);
}

TEST(Layout, GeometryFollowsAnOffsetSafeArea) {
    // A landscape screen with a cut-out on the left and a bar at the bottom.
    const platform::Rect safe{96.0f, 48.0f, 2200.0f, 1032.0f};
    const Layout l = Layout::Compute(2400, 1080, safe, 420.0f);
    EXPECT_EQ(l.Safe, safe);
    EXPECT_EQ(l.CenterX, 96.0f + 1100.0f);
    EXPECT_EQ(l.TrayCenter.X, l.CenterX);
    EXPECT_EQ(l.BoardCenter.X, l.CenterX);
    const float stackTop = l.BrandY + 15.0f * l.Dp;
    const float stackBottom = l.TrayCenter.Y - l.TraySlotHeight / 2.0f;
    EXPECT_NEAR((stackTop + stackBottom) / 2.0f, safe.Y + safe.Height / 2.0f, 1e-3f);

    // The grid sits in the middle of the board panel.
    EXPECT_NEAR(l.GridTopLeft.X + l.GridSize / 2.0f, l.BoardCenter.X, 1e-3f);
    EXPECT_NEAR(l.GridTopLeft.Y - l.GridSize / 2.0f, l.BoardCenter.Y, 1e-3f);

    // Cells: row 0 on top, column 0 on the left, indices row-major.
    const platform::Vec2 first = l.CellCenter(0, 0);
    EXPECT_NEAR(first.X, l.GridTopLeft.X + l.Cell / 2.0f, 1e-3f);
    EXPECT_NEAR(first.Y, l.GridTopLeft.Y - l.Cell / 2.0f, 1e-3f);
    const platform::Vec2 last = l.CellCenter(7, 7);
    EXPECT_NEAR(last.X, l.GridTopLeft.X + l.GridSize - l.Cell / 2.0f, 1e-3f);
    EXPECT_NEAR(last.Y, l.GridTopLeft.Y - l.GridSize + l.Cell / 2.0f, 1e-3f);
    for (int32_t index : {0, 7, 8, 19, 56, 63})
        EXPECT_EQ(l.CellCenter(index), l.CellCenter(index % 8, index / 8));
    EXPECT_EQ(l.CellCenter(1).Y, l.CellCenter(0).Y);
    EXPECT_GT(l.CellCenter(1).X, l.CellCenter(0).X);
    EXPECT_LT(l.CellCenter(8).Y, l.CellCenter(0).Y);

    // The three slots tile the board's width, middle slot on the tray centre.
    EXPECT_EQ(l.SlotCenter(1), l.TrayCenter);
    EXPECT_NEAR(l.SlotRect(0).X, l.CenterX - l.BoardSize / 2.0f, 1e-3f);
    EXPECT_NEAR(l.SlotRect(2).X + l.SlotRect(2).Width, l.CenterX + l.BoardSize / 2.0f, 1e-3f);
    for (int32_t slot = 0; slot < 3; ++slot) {
        const platform::Rect r = l.SlotRect(slot);
        EXPECT_EQ(r.Width, l.TraySlotWidth);
        EXPECT_EQ(r.Height, l.TraySlotHeight);
        EXPECT_EQ(r.Y, l.TrayCenter.Y - l.TraySlotHeight / 2.0f);
        if (slot > 0) {
            EXPECT_NEAR(r.X, l.SlotRect(slot - 1).X + l.TraySlotWidth, 1e-3f);
        }
    }
}

TEST(Layout, MatchesComparesScreenAndSafeAreaButNotDensity) {
    const platform::Rect safe{0.0f, 63.0f, 1080.0f, 2274.0f};
    const Layout l = Layout::Compute(1080, 2400, safe, 420.0f);
    EXPECT_TRUE(l.Matches(1080, 2400, safe));
    EXPECT_TRUE(Layout::Compute(1080, 2400, safe, 0.0f).Matches(1080, 2400, safe));
    EXPECT_FALSE(l.Matches(1080, 2401, safe));
    EXPECT_FALSE(l.Matches(1081, 2400, safe));
    // Only the safe area moves, one component at a time (a cut-out on rotation).
    EXPECT_FALSE(l.Matches(1080, 2400, {1.0f, 63.0f, 1080.0f, 2274.0f}));
    EXPECT_FALSE(l.Matches(1080, 2400, {0.0f, 63.5f, 1080.0f, 2274.0f}));
    EXPECT_FALSE(l.Matches(1080, 2400, {0.0f, 63.0f, 1079.0f, 2274.0f}));
    EXPECT_FALSE(l.Matches(1080, 2400, {0.0f, 63.0f, 1080.0f, 2274.25f}));
}

}  // namespace
}  // namespace tilewick
