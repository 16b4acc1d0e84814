#include <gtest/gtest.h>

#include "tests/app/ToolRun.h"

using tilewick::testing::RunTool;

namespace {
// The palette's opaque named colours, last in every layout output.
constexpr const char* PaletteJson =
    "\"Palette\":{\"Bg\":\"#0b0d1c\",\"BgAccent\":\"#141735\",\"BoardBg\":\"#171a36\","
    "\"BoardBorder\":\"#252a52\",\"CellEmpty\":\"#20244a\",\"Text\":\"#f4f5ff\",\"TextDim\":\"#9aa0cc\","
    "\"TextFaint\":\"#5d648f\",\"Accent\":\"#ffd23f\",\"AccentInk\":\"#1a1400\",\"Success\":\"#3ddc84\"}}\n";
}  // namespace

TEST(LayoutCommand, PrintsEveryFieldInOrder) {
    const auto run = RunTool("layout --width 1080 --height 2400 --dpi 420");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(
        run.Out,
        "{\"ScreenWidth\":1080,\"ScreenHeight\":2400,\"Safe\":{\"x\":0,\"y\":0,\"width\":1080,\"height\":"
        "2400},"
        "\"Dp\":2.625,\"Cell\":118.59375,\"CellGap\":10,\"BlockPx\":109,\"BlockRadiusPx\":24,"
        "\"BoardPadding\":18,"
        "\"GridSize\":948.75,\"BoardSize\":984.75,\"TraySlotWidth\":328.25,\"TraySlotHeight\":360.84375,"
        "\"DragLift\":136.38281,\"CenterX\":540,\"BrandY\":2011.9219,\"HeaderY\":1851.7969,"
        "\"BoardCenter\":{\"x\":540,\"y\":1238.6719},\"TrayCenter\":{\"x\":540,\"y\":529.125},"
        "\"GridTopLeft\":{\"x\":65.625,\"y\":1713.0469},\"DragSensitivity\":1.4,\"ThemeColor\":\"#0b0d1c\"," +
            std::string(PaletteJson));
}

// The radius the page's icons are drawn with: the layout's own rounding, halves to even (75 x 0.22 is
// 16.5 in floats, so 16, where rounding halves up would give 17).
TEST(LayoutCommand, BlockPxAddsTheLayoutsCornerRadiusForThatSide) {
    struct Case {
        const char* side;
        const char* radius;
    };
    for (const Case& c : {Case{"75", "16"}, Case{"192", "42"}, Case{"512", "113"}}) {
        const auto run =
            RunTool(std::string("layout --width 720 --height 1280 --dpi 320 --block-px ") + c.side);
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        const std::string tail =
            std::string(",\"ThemeColor\":\"#0b0d1c\",\"BlockRadiusPxFor\":{\"blockPx\":") + c.side +
            ",\"radiusPx\":" + c.radius + "}," + PaletteJson;
        ASSERT_GE(run.Out.size(), tail.size()) << c.side;
        EXPECT_EQ(run.Out.substr(run.Out.size() - tail.size()), tail) << c.side;
    }
}

TEST(LayoutCommand, SafeAreaMovesTheStack) {
    const auto run = RunTool("layout --width 720 --height 1280 --dpi=320 --safe 0,40,720,1200");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("\"Safe\":{\"x\":0,\"y\":40,\"width\":720,\"height\":1200}"), std::string::npos);
    EXPECT_NE(run.Out.find("\"TrayCenter\":{\"x\":360,\"y\":180}"), std::string::npos);
}

TEST(LayoutCommand, BadScreensExitTwo) {
    for (const char* args :
         {"layout --height 10 --dpi 1", "layout --width 10 --height 10 --dpi x",
          "layout --width 10 --height 10 --dpi 1 --safe 1,2,3", "layout --width 0 --height 10 --dpi 1"}) {
        const auto run = RunTool(args);
        EXPECT_EQ(run.ExitCode, 2) << args;
        EXPECT_TRUE(run.Out.empty()) << args;
    }
}

TEST(LayoutCommand, BadBlockPxExitsTwoNamingIt) {
    for (const char* value : {"7", "x", "16385", "1.5", ""}) {
        const auto run = RunTool(std::string("layout --width 10 --height 10 --dpi 1 --block-px=") + value);
        EXPECT_EQ(run.ExitCode, 2) << value;
        EXPECT_TRUE(run.Out.empty()) << value;
        EXPECT_NE(run.Err.find("--block-px"), std::string::npos) << value << ": " << run.Err;
    }
}
