#include <gtest/gtest.h>

#include "tests/app/ToolRun.h"

using tilewick::testing::RunTool;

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
        "\"GridTopLeft\":{\"x\":65.625,\"y\":1713.0469}}\n");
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
