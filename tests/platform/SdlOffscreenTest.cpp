#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GfxTestSupport.h"
#include "app/demo/DemoScene.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "tests/support/TempFolder.h"

namespace tilewick::platform {
namespace {

namespace fs = std::filesystem;
using DemoScene::DemoHeight;
using DemoScene::DemoWidth;

int Byte(float c) {
    return static_cast<int>(std::lrint(c * 255.0f));
}

void ExpectColor(const Image& frame, int x, int y, Color c, int tolerance, const char* what) {
    auto p = frame.At(x, y);
    EXPECT_NEAR(p[0], Byte(c.R), tolerance) << what;
    EXPECT_NEAR(p[1], Byte(c.G), tolerance) << what;
    EXPECT_NEAR(p[2], Byte(c.B), tolerance) << what;
    EXPECT_EQ(p[3], 255) << what;
}

Image RenderDemo(const char* driver) {
    auto app = test::MakeApp(driver, DemoWidth, DemoHeight, false);
    DemoScene::Build(app->Scene());
    app->Step();
    return app->Capture();
}

// exactSampling: the GL renderer samples texel centres exactly; SDL's software renderer (the dummy
// driver's fallback) samples the nearest texel with its own rounding, so only the coarse checks apply.
void CheckDemoPixels(const Image& frame, bool exactSampling) {
    ASSERT_EQ(frame.Width(), DemoWidth);
    ASSERT_EQ(frame.Height(), DemoHeight);
    ExpectColor(frame, 2, 2, DemoScene::Background, 1, "background");
    ExpectColor(frame, static_cast<int>(DemoScene::TintedCenter.X),
                static_cast<int>(DemoScene::TintedCenter.Y), DemoScene::TintedColor, 1, "tinted sprite");

    // The sliced panel's bottom-left corner: outside the curve the background, on it a mix whose
    // share is the texture's coverage there, inside the panel colour.
    int x0 = static_cast<int>(DemoScene::PanelCenter.X - DemoScene::PanelSize.X / 2);
    int y0 = static_cast<int>(DemoScene::PanelCenter.Y - DemoScene::PanelSize.Y / 2);
    ExpectColor(frame, x0, y0, DemoScene::Background, 1, "outside the corner");
    ExpectColor(frame, x0 + 8, y0 + 8, DemoScene::PanelColor, 1, "inside the corner");
    // Texel (3, 3) of a radius-12 corner: coverage 12 - 8.5 x sqrt(2) + 0.5 = 0.479.
    float g = frame.At(x0 + 3, y0 + 3)[1];
    if (!exactSampling) return;
    float share =
        (g - Byte(DemoScene::Background.G)) / (Byte(DemoScene::PanelColor.G) - Byte(DemoScene::Background.G));
    EXPECT_NEAR(share, 0.479f, 0.03f) << "corner alpha";
    // The corner keeps its size at this stretch: the same texel mirrored at the top-right corner.
    int x1 = static_cast<int>(DemoScene::PanelCenter.X + DemoScene::PanelSize.X / 2) - 1;
    int y1 = static_cast<int>(DemoScene::PanelCenter.Y + DemoScene::PanelSize.Y / 2) - 1;
    EXPECT_NEAR(frame.At(x1 - 3, y1 - 3)[1], g, 1);
}

void CheckTitleInk(const Image& frame) {
    // Ink of the title where the label stands, and none just above it.
    int ink = 0;
    int above = 0;
    int cx = static_cast<int>(DemoScene::TitleCenter.X);
    int cy = static_cast<int>(DemoScene::TitleCenter.Y);
    for (int x = cx - 140; x < cx + 140; ++x) {
        for (int y = cy - 10; y < cy + 10; ++y) ink += frame.At(x, y)[0] > 200;
        above += frame.At(x, cy + 20)[0] > 200;
    }
    EXPECT_GT(ink, 300);
    EXPECT_EQ(above, 0);
}

// Drawn at a quarter of its size a texel checkerboard must come out an even grey: the draw samples
// the level of that size, not every fourth texel of the full one.
TEST(SdlOffscreenTest, QuarterSizeCheckerboardIsEvenGrey) {
    auto app = test::MakeApp("offscreen", 128, 128, false);
    Scene& scene = app->Scene();
    test::PixelCamera(scene, 128, 128);
    auto& r = scene.CreateObject("Checker").AddComponent<SpriteRenderer>();
    r.SetSprite(Sprite::Create(test::Checkerboard(64), 1.0f));
    // Off the pixel grid, so a draw from the full-size level cannot land on texel boundaries by luck.
    r.Object().SetLocalPosition({32.3f, 32.3f, 0});
    r.Object().SetLocalScale({0.25f, 0.25f, 1});
    // The same board at full size for contrast: its pixels alternate black and white.
    auto& full = scene.CreateObject("Full").AddComponent<SpriteRenderer>();
    full.SetSprite(r.Sprite());
    full.Object().SetLocalPosition({96, 96, 0});
    Image frame = app->Capture();
    ASSERT_FALSE(frame.Empty());
    for (int y = 25; y < 39; ++y)
        for (int x = 25; x < 39; ++x) {
            auto p = frame.At(x, y);
            EXPECT_NEAR(p[0], 128, 3) << x << "," << y;
            EXPECT_NEAR(p[1], 128, 3);
        }
    int alternations = 0;
    for (int x = 70; x < 120; ++x)
        if (std::abs(frame.At(x, 96)[0] - frame.At(x + 1, 96)[0]) > 200) ++alternations;
    EXPECT_GT(alternations, 45);
}

TEST(SdlOffscreenTest, DemoPixelsUnderTheOffscreenDriver) {
    Image frame = RenderDemo("offscreen");
    CheckDemoPixels(frame, true);
    CheckTitleInk(frame);
}

TEST(SdlOffscreenTest, DemoPixelsUnderTheDummyDriver) {
    Image frame = RenderDemo("dummy");
    CheckDemoPixels(frame, false);
    CheckTitleInk(frame);
}

std::vector<char> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SdlOffscreenTest, DemoPngIsByteIdenticalOverTwoRuns) {
    const tilewick::testing::TempFolder dir("demo");
    std::vector<std::vector<char>> files;
    for (int run = 0; run < 2; ++run) {
        fs::path out = dir / ("run" + std::to_string(run) + ".png");
        std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") +
                          TILEWICK_DEMO_PATH + "' --frames 3 --out '" + out.string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        files.push_back(ReadFile(out));
    }
    ASSERT_GT(files[0].size(), 1000u);
    EXPECT_EQ(files[0].size(), files[1].size());
    EXPECT_TRUE(files[0] == files[1]);
}

TEST(SdlOffscreenTest, OnlyCapturedFramesAreDrawn) {
    auto app = test::MakeApp("offscreen", 64, 64, false);
    test::PixelCamera(app->Scene(), 64, 64, {0, 0, 1, 1});
    for (int i = 0; i < 5; ++i) app->Step();
    EXPECT_TRUE(app->LastDrawList().Quads.empty());
    EXPECT_EQ(app->LastDrawList().Width, 0);  // never built
    Image frame = app->Capture();
    EXPECT_EQ(frame.At(10, 10)[2], 255);
    EXPECT_EQ(app->LastDrawList().Width, 64);
    EXPECT_EQ(app->FrameCount(), 5);
    EXPECT_DOUBLE_EQ(app->Time(), 5 * static_cast<double>(1.0f / 60.0f));
}

TEST(SdlOffscreenTest, ResizedTargetIsCapturedAtTheNewSize) {
    auto app = test::MakeApp("offscreen", 64, 64, false);
    test::PixelCamera(app->Scene(), 64, 64, {1, 0, 0, 1});
    app->Inject(InputEvent::MakeResize(100, 50));
    app->Step();
    Image frame = app->Capture();
    EXPECT_EQ(frame.Width(), 100);
    EXPECT_EQ(frame.Height(), 50);
}

}  // namespace
}  // namespace tilewick::platform
