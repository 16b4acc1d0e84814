#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GfxTestSupport.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"

namespace tilewick::platform {
namespace {

using test::MakeApp;
using test::PixelCamera;
using test::SolidTexture;

TEST(TextureTest, MipChainHalvesDownToOnePixel) {
    auto t = SolidTexture(109, 40);
    ASSERT_TRUE(t);
    const int widths[] = {109, 54, 27, 13, 6, 3, 1, 1};
    const int heights[] = {40, 20, 10, 5, 2, 1, 1, 1};
    ASSERT_EQ(t->MipCount(), 7);
    for (int i = 0; i < t->MipCount(); ++i) {
        EXPECT_EQ(t->LevelWidth(i), widths[i]) << i;
        EXPECT_EQ(t->LevelHeight(i), heights[i]) << i;
        EXPECT_EQ(t->Pixels(i).size(), static_cast<size_t>(widths[i] * heights[i] * 4));
    }
}

TEST(TextureTest, HalvingAveragesWithAlphaWeights) {
    // One opaque red texel and three transparent black ones: the colour stays red, alpha a quarter.
    std::vector<uint8_t> px = {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    auto t = Texture::Create(2, 2, px);
    ASSERT_EQ(t->MipCount(), 2);
    auto level = t->Pixels(1);
    EXPECT_EQ(level[0], 255);
    EXPECT_EQ(level[1], 0);
    EXPECT_EQ(level[2], 0);
    EXPECT_EQ(level[3], 64);
    auto grey = test::Checkerboard(4);
    EXPECT_EQ(grey->Pixels(1)[0], 128);
    EXPECT_EQ(grey->Pixels(2)[0], 128);
}

TEST(TextureTest, BadInputGivesNoTexture) {
    std::vector<uint8_t> px(12);
    EXPECT_FALSE(Texture::Create(2, 2, px));
    EXPECT_FALSE(Texture::Create(0, 3, {}));
    EXPECT_FALSE(Sprite::Create(nullptr, 1.0f));
    EXPECT_FALSE(Sprite::Create(SolidTexture(4, 4), Rect{2, 2, 4, 4}, {0.5f, 0.5f}, 1.0f));
}

TEST(TextureTest, LevelIsTheSmallestNotBelowTheDrawnSize) {
    auto t = SolidTexture(64, 64);
    const std::pair<float, int> cases[] = {{0.5f, 0}, {1.0f, 0}, {1.9f, 0},  {2.0f, 1},
                                           {3.9f, 1}, {4.0f, 2}, {64.0f, 6}, {1000.0f, 6}};
    for (auto [ratio, level] : cases) EXPECT_EQ(t->LevelFor(ratio), level) << ratio;
}

// The nine quads of a sliced sprite: the corner quads keep the border size whatever the size asked.
TEST(SpriteTest, SlicedCornersKeepTheBorderSize) {
    auto app = MakeApp("dummy", 400, 400, true);
    Scene& scene = app->Scene();
    PixelCamera(scene, 400, 400);
    auto panel = Sprite::Create(SolidTexture(16, 16), 1.0f, {6, 6, 6, 6});
    auto& r = scene.CreateObject("Panel").AddComponent<SpriteRenderer>();
    r.Object().SetLocalPosition({200, 200, 0});
    r.SetSprite(panel);
    r.SetDrawMode(SpriteDrawMode::Sliced);
    struct Case {
        Vec2 size;
        float corner;  // expected corner side in pixels
        size_t quads;
    };
    const Case cases[] = {{{100, 40}, 6, 9}, {{300, 13}, 6, 9}, {{12, 12}, 6, 4}, {{8, 30}, 4, 6}};
    for (const Case& c : cases) {
        r.SetSize(c.size);
        app->Capture();
        const auto& q = app->Recording()->LastFrame().Quads;
        ASSERT_EQ(q.size(), c.quads) << c.size.X;
        float x0 = 200 - c.size.X / 2;
        float y0 = 200 - c.size.Y / 2;
        // Bottom-left corner quad and its texture rectangle (the first 6 of 16 texels).
        EXPECT_FLOAT_EQ(q[0].Positions[0].X, x0);
        EXPECT_FLOAT_EQ(q[0].Positions[0].Y, y0);
        EXPECT_FLOAT_EQ(q[0].Positions[2].X - x0, c.corner);
        EXPECT_FLOAT_EQ(q[0].Positions[2].Y - y0, c.size.Y < 12 ? c.size.Y / 2 : 6.0f);
        EXPECT_FLOAT_EQ(q[0].Uvs[2].X, 6.0f / 16.0f);
        // Top-right corner quad.
        const DrawQuad& last = q.back();
        EXPECT_FLOAT_EQ(last.Positions[2].X, x0 + c.size.X);
        EXPECT_FLOAT_EQ(last.Positions[2].X - last.Positions[0].X, c.corner);
        EXPECT_FLOAT_EQ(last.Uvs[0].X, 10.0f / 16.0f);
        // Corners are drawn one texel per pixel: from the full-size level.
        EXPECT_EQ(q[0].MipLevel, 0);
    }
}

TEST(SpriteTest, TintAndPivotReachTheDrawList) {
    auto app = MakeApp("dummy", 100, 100, true);
    Scene& scene = app->Scene();
    PixelCamera(scene, 100, 100);
    auto sprite = Sprite::Create(SolidTexture(10, 20), Rect{0, 0, 10, 20}, {0.0f, 1.0f}, 2.0f);
    auto& r = scene.CreateObject("S").AddComponent<SpriteRenderer>();
    r.SetSprite(sprite);
    r.SetColor({0.5f, 0.25f, 1.0f, 0.75f});
    r.Object().SetLocalPosition({50, 50, 0});
    app->Capture();
    const auto& q = app->Recording()->LastFrame().Quads;
    ASSERT_EQ(q.size(), 1u);
    // 10 x 20 texels at 2 per unit hang down and right from the pivot in the top-left corner.
    EXPECT_EQ(q[0].Positions[0], (Vec2{50, 40}));
    EXPECT_EQ(q[0].Positions[2], (Vec2{55, 50}));
    EXPECT_EQ(q[0].Tint, (Color{0.5f, 0.25f, 1.0f, 0.75f}));
    r.SetEnabled(false);
    app->Capture();
    EXPECT_TRUE(app->Recording()->LastFrame().Quads.empty());
}

}  // namespace
}  // namespace tilewick::platform
