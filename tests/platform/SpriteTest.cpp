#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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

// A page's smaller levels made for one odd-placed rectangle of it equal, there, those made for the
// whole page at once; and a page's levels are those Texture::Create makes of the same texels.
TEST(TextureTest, PageLevelsMadeInPartEqualThoseMadeWhole) {
    constexpr int Side = 64;
    std::vector<uint8_t> px(Side * Side * 4);
    uint32_t seed = 12345;
    for (uint8_t& b : px) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    // Opaque rows and clear rows too, where four texels of one alpha meet.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < Side; ++x) px[(static_cast<size_t>(y) * Side + x) * 4 + 3] = y < 16 ? 255 : 0;
    auto whole = Texture::CreatePage(Side, Side, 4);
    auto part = Texture::CreatePage(Side, Side, 4);
    ASSERT_TRUE(whole->Write(0, 0, Side, Side, px));
    ASSERT_TRUE(part->Write(0, 0, Side, Side, px));
    EXPECT_TRUE(whole->LevelsStale());
    whole->MakeLevels();
    EXPECT_FALSE(whole->LevelsStale());
    const Texture::Region region{13, 21, 37, 42};
    part->MakeLevels(region);
    EXPECT_TRUE(part->LevelsStale());
    // Level 1 against the averaging rule itself: colours weighted by alpha (plain when all are clear),
    // rounded to nearest; alpha the rounded mean.
    const auto texel = [&](int x, int y) { return &px[(static_cast<size_t>(y) * Side + x) * 4]; };
    for (int y = 0; y < Side / 2; ++y)
        for (int x = 0; x < Side / 2; ++x) {
            const uint8_t* q[4] = {texel(2 * x, 2 * y), texel(2 * x + 1, 2 * y), texel(2 * x, 2 * y + 1),
                                   texel(2 * x + 1, 2 * y + 1)};
            uint32_t alpha = 0;
            for (const uint8_t* t : q) alpha += t[3];
            const uint8_t* got = &whole->Pixels(1)[(static_cast<size_t>(y) * (Side / 2) + x) * 4];
            for (int c = 0; c < 3; ++c) {
                uint32_t weighted = 0, plain = 0;
                for (const uint8_t* t : q) {
                    weighted += static_cast<uint32_t>(t[c]) * t[3];
                    plain += t[c];
                }
                const uint32_t want = alpha > 0 ? (weighted + alpha / 2) / alpha : (plain + 2) / 4;
                ASSERT_EQ(got[c], want) << x << "," << y;
            }
            ASSERT_EQ(got[3], (alpha + 2) / 4) << x << "," << y;
        }
    auto created = Texture::Create(Side, Side, px);
    for (int level = 1; level < 4; ++level) {
        const int w = whole->LevelWidth(level);
        const int shift = level;
        for (int y = region.Y0 >> shift; y < (region.Y1 >> shift); ++y)
            for (int x = region.X0 >> shift; x < (region.X1 >> shift); ++x)
                for (int c = 0; c < 4; ++c) {
                    const size_t i = (static_cast<size_t>(y) * w + x) * 4 + c;
                    ASSERT_EQ(part->Pixels(level)[i], whole->Pixels(level)[i])
                        << level << " " << x << "," << y;
                }
        const auto a = whole->Pixels(level);
        const auto b = created->Pixels(level);
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << level;
    }
}

// Levels are made again only where level 0 was written since they were last made: a region asked
// for beyond that changes (and so uploads) nothing more.
TEST(TextureTest, PageLevelsAreMadeOnlyWhereWrittenSinceLastMade) {
    auto page = Texture::CreatePage(64, 64, 4);
    const std::vector<uint8_t> white(8 * 8 * 4, 255);
    ASSERT_TRUE(page->Write(40, 40, 8, 8, white));
    page->TakeChanges();
    page->MakeLevels({0, 0, 16, 16});
    EXPECT_TRUE(page->Changed(1).Empty());
    EXPECT_TRUE(page->LevelsStale());
    page->MakeLevels({0, 0, 64, 64});
    const Texture::Region changed = page->Changed(1);
    EXPECT_EQ((std::array{changed.X0, changed.Y0, changed.X1, changed.Y1}), (std::array{20, 20, 24, 24}));
    EXPECT_FALSE(page->LevelsStale());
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
