#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GfxTestSupport.h"
#include "platform/DrawBackend.h"
#include "platform/DrawList.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextureAtlas.h"
#include "platform/sdl/SdlDrawBackend.h"

namespace tilewick::platform {
namespace {

constexpr int Side = 37;  // odd, so no level after the first falls on the grid by luck
// Rows of a page well above the first pictures packed on it.
constexpr int HighRow = 300;

std::vector<uint8_t> Solid(std::array<uint8_t, 4> rgba) {
    std::vector<uint8_t> px;
    for (int i = 0; i < Side * Side; ++i) px.insert(px.end(), rgba.begin(), rgba.end());
    return px;
}

SdlDrawBackend& SdlBackend(App& app) {
    return dynamic_cast<SdlDrawBackend&>(app.Backend());
}

// A red picture packed among green ones on every side, drawn magnified, at full size and at a half,
// a quarter and an eighth (each from the level of that size) off the pixel grid, through the GL
// renderer: nothing green may reach the screen, and all of it is one draw call.
TEST(AtlasOffscreenTest, PaddingKeepsNeighboursOutAtEveryLevel) {
    TextureAtlas atlas;
    std::vector<std::shared_ptr<AtlasRegion>> regions;
    for (int i = 0; i < 60; ++i) {
        regions.push_back(atlas.Allocate(Side, Side));
        ASSERT_TRUE(regions.back());
        ASSERT_TRUE(regions.back()->Write(Solid({0, 255, 0, 255})));
    }
    ASSERT_EQ(atlas.PageCount(), 1u);
    // One in the middle of the second of three full shelves: green left, right, above and below.
    const std::shared_ptr<AtlasRegion>& red = regions[26];
    ASSERT_TRUE(red->Write(Solid({255, 0, 0, 255})));

    auto app = test::MakeApp("offscreen", 256, 160, false);
    Scene& scene = app->Scene();
    test::PixelCamera(scene, 256, 160);
    auto sprite = Sprite::Create(red->Page(), red->Bounds(), {0.5f, 0.5f}, 1.0f);
    ASSERT_TRUE(sprite);
    const float scales[] = {1.6f, 1.0f, 0.5f, 0.25f, 0.125f};
    float x = 30.3f;
    for (float scale : scales) {
        auto& r = scene.CreateObject("Red").AddComponent<SpriteRenderer>();
        r.SetSprite(sprite);
        r.Object().SetLocalPosition({x, 80.4f, 0});
        r.Object().SetLocalScale({scale, scale, 1});
        x += Side * scale + 12.0f;
    }
    Image frame = app->Capture();
    ASSERT_FALSE(frame.Empty());
    EXPECT_EQ(SdlBackend(*app).LastStats().DrawCalls, 1);
    int red_pixels = 0;
    for (int py = 0; py < frame.Height(); ++py)
        for (int px = 0; px < frame.Width(); ++px) {
            auto p = frame.At(px, py);
            EXPECT_LE(p[1], 1) << "green at " << px << "," << py;
            red_pixels += p[0] > 200;
        }
    // The five squares: about 59^2 + 37^2 + 18.5^2 + 9.25^2 + 4.6^2 pixels.
    EXPECT_GT(red_pixels, 4900);
}

// An untextured quad between quads of a page is drawn from the page's white block, in the same
// call, in its own colour.
TEST(AtlasOffscreenTest, UntexturedQuadsAmidAPageStayInItsDrawCall) {
    TextureAtlas atlas;
    auto blue = atlas.Allocate(Side, Side);
    ASSERT_TRUE(blue->Write(Solid({0, 0, 255, 255})));
    auto app = test::MakeApp("offscreen", 120, 60, false);
    const Texture& page = *blue->Page();
    const Rect b = blue->Bounds();
    const Rect uv{b.X / page.Width(), b.Y / page.Height(), b.Width / page.Width(), b.Height / page.Height()};
    DrawList list;
    list.Reset(120, 60, {0, 0, 0, 1});
    list.AddQuad(&page, 0, {}, {0, 0, 40, 60}, uv, {1, 1, 1, 1}, nullptr);
    list.AddQuad(nullptr, 0, {}, {40, 0, 40, 60}, {0, 0, 1, 1}, {1, 0.5f, 0, 1}, nullptr);
    list.AddQuad(&page, 0, {}, {80, 0, 40, 60}, uv, {1, 1, 1, 1}, nullptr);
    SdlDrawBackend& backend = SdlBackend(*app);
    backend.Draw(list);
    EXPECT_EQ(backend.LastStats().DrawCalls, 1);
    Image frame = backend.ReadPixels(120, 60);
    ASSERT_FALSE(frame.Empty());
    auto orange = frame.At(60, 30);
    EXPECT_EQ(orange[0], 255);
    EXPECT_NEAR(orange[1], 128, 1);
    EXPECT_EQ(orange[2], 0);
    EXPECT_EQ(frame.At(20, 30)[2], 255);
    EXPECT_EQ(frame.At(100, 30)[2], 255);
}

// A picture much shorter than every shelf with room starts a shelf of its own rather than taking a
// slot on a tall one, which is kept for pictures of its height.
TEST(AtlasOffscreenTest, AShortPictureStartsANewShelfRatherThanFillingATallOne) {
    TextureAtlas atlas;
    auto tall = atlas.Allocate(10, 100);
    auto shorter = atlas.Allocate(10, 16);
    ASSERT_TRUE(tall && shorter);
    ASSERT_EQ(atlas.PageCount(), 1u);
    const Rect t = tall->Bounds();
    EXPECT_GE(shorter->Bounds().Y, t.Y + t.Height);
}

// The quad of one region, drawn over the whole target.
DrawList WholeTarget(const AtlasRegion& region, int width, int height) {
    const Texture& page = *region.Page();
    const Rect b = region.Bounds();
    const Rect uv{b.X / page.Width(), b.Y / page.Height(), b.Width / page.Width(), b.Height / page.Height()};
    DrawList list;
    list.Reset(width, height, {0, 0, 0, 1});
    list.AddQuad(&page, 0, {}, {0, 0, static_cast<float>(width), static_cast<float>(height)}, uv,
                 {1, 1, 1, 1}, nullptr);
    return list;
}

// Packs pictures until one lands above HighRow, keeping those below it in filler; returns that one.
std::shared_ptr<AtlasRegion> PackAboveHighRow(TextureAtlas& atlas,
                                              std::vector<std::shared_ptr<AtlasRegion>>& filler) {
    for (;;) {
        auto region = atlas.Allocate(Side, Side);
        if (!region || region->Bounds().Y > static_cast<float>(HighRow)) return region;
        filler.push_back(region);
    }
}

// A page with one red picture on it, and an App whose renderer draws it.
class AtlasPageCopyTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(first && first->Write(Solid({255, 0, 0, 255}))); }

    TextureAtlas atlas;
    std::shared_ptr<AtlasRegion> first = atlas.Allocate(Side, Side);
    std::unique_ptr<App> app = test::MakeApp("offscreen", 40, 40, false);
    SdlDrawBackend& backend = SdlBackend(*app);
};

// The page's copy is made once, at the page's whole size: a picture packed far above those drawn
// so far is drawn from it without making it again, and the pictures packed before still show.
TEST_F(AtlasPageCopyTest, APictureWrittenHighOnThePageIsDrawnFromTheSameCopy) {
    backend.Draw(WholeTarget(*first, 40, 40));
    EXPECT_EQ(backend.LastStats().TextureCreations, 1);
    std::vector<std::shared_ptr<AtlasRegion>> filler;
    const std::shared_ptr<AtlasRegion> high = PackAboveHighRow(atlas, filler);
    ASSERT_TRUE(high);
    ASSERT_EQ(atlas.PageCount(), 1u);
    ASSERT_TRUE(high->Write(Solid({0, 0, 255, 255})));
    backend.Draw(WholeTarget(*high, 40, 40));
    EXPECT_EQ(backend.LastStats().TextureCreations, 0);
    Image frame = backend.ReadPixels(40, 40);
    ASSERT_FALSE(frame.Empty());
    EXPECT_EQ(frame.At(20, 20)[2], 255);
    backend.Draw(WholeTarget(*first, 40, 40));
    EXPECT_EQ(backend.LastStats().TextureCreations, 0);
    frame = backend.ReadPixels(40, 40);
    EXPECT_EQ(frame.At(20, 20)[0], 255);
}

// A page prepared ahead gets no copy unless one may be made; made, it is ready for the next frame
// (nothing to make while drawing), and a picture written past its rows later makes it again once, at
// the page's whole size, after which writing makes no more.
TEST_F(AtlasPageCopyTest, APreparedPageIsDrawnWithoutMakingItsCopyAgain) {
    const Texture& page = *first->Page();
    EXPECT_FALSE(backend.Prepare(page, false));
    EXPECT_TRUE(backend.Prepare(page, true));
    backend.Draw(WholeTarget(*first, 40, 40));
    EXPECT_EQ(backend.LastStats().TextureCreations, 0);
    EXPECT_EQ(backend.ReadPixels(40, 40).At(20, 20)[0], 255);
    std::vector<std::shared_ptr<AtlasRegion>> filler;
    const std::shared_ptr<AtlasRegion> high = PackAboveHighRow(atlas, filler);
    ASSERT_TRUE(high);
    ASSERT_EQ(atlas.PageCount(), 1u);
    ASSERT_TRUE(high->Write(Solid({0, 0, 255, 255})));
    const std::shared_ptr<AtlasRegion> higher[] = {atlas.Allocate(Side, Side), atlas.Allocate(Side, Side)};
    backend.Draw(WholeTarget(*high, 40, 40));
    EXPECT_EQ(backend.LastStats().TextureCreations, 1);
    EXPECT_EQ(backend.ReadPixels(40, 40).At(20, 20)[2], 255);
    for (const auto& region : higher) {
        ASSERT_TRUE(region && region->Write(Solid({0, 255, 0, 255})));
        backend.Draw(WholeTarget(*region, 40, 40));
        EXPECT_EQ(backend.LastStats().TextureCreations, 0);
        EXPECT_EQ(backend.ReadPixels(40, 40).At(20, 20)[1], 255);
    }
}

// The smaller levels of a picture are made when it is first drawn from them, not when it is written.
TEST(AtlasOffscreenTest, ASmallerLevelIsMadeWhenFirstDrawnFrom) {
    TextureAtlas atlas;
    auto red = atlas.Allocate(Side, Side);
    ASSERT_TRUE(red->Write(Solid({255, 0, 0, 255})));
    const Texture& page = *red->Page();
    EXPECT_TRUE(page.LevelsStale());
    const Rect b = red->Bounds();
    const int level = 2;  // a quarter of the size
    const float scale = 1.0f / static_cast<float>(1 << level);
    const Rect uv{b.X / page.Width(), b.Y / page.Height(), b.Width / page.Width(), b.Height / page.Height()};
    auto app = test::MakeApp("offscreen", 40, 40, false);
    DrawList list;
    list.Reset(40, 40, {0, 0, 0, 1});
    list.AddQuad(&page, level, {}, {10, 10, Side * scale, Side * scale}, uv, {1, 1, 1, 1}, nullptr);
    SdlDrawBackend& backend = SdlBackend(*app);
    backend.Draw(list);
    Image frame = backend.ReadPixels(40, 40);
    ASSERT_FALSE(frame.Empty());
    const auto centre =
        frame.At(10 + static_cast<int>(Side * scale / 2), 10 + static_cast<int>(Side * scale / 2));
    EXPECT_GT(centre[0], 200);
    atlas.MakeLevels();
    EXPECT_FALSE(page.LevelsStale());
}

// A page holds as large a share of a frame's pictures as the smallest page does on the common
// screen: a power of two, never past what the renderer can hold.
TEST(AtlasOffscreenTest, PageSideFollowsTheScreensPixels) {
    struct Case {
        int Width, Height, MaxSide, Side;
    };
    const Case cases[] = {
        {450, 1000, DrawBackend::NoLimit, 1024},
        {1080, 2400, DrawBackend::NoLimit, 1024},
        {1081, 2401, DrawBackend::NoLimit, 1024},
        {1134, 2520, DrawBackend::NoLimit, 2048},
        {1440, 3120, DrawBackend::NoLimit, 2048},
        {1440, 3200, DrawBackend::NoLimit, 2048},
        {2160, 4800, DrawBackend::NoLimit, 2048},
        {3000, 6000, DrawBackend::NoLimit, 4096},
        {1440, 3200, 2047, 1024},
        {3000, 6000, 2048, 2048},
        {1440, 3200, 512, 1024},
        {0, 0, DrawBackend::NoLimit, 1024},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextureAtlas::PageSideFor(c.Width, c.Height, c.MaxSide), c.Side)
            << c.Width << " x " << c.Height << " up to " << c.MaxSide;
}

// Pages made after the side changes have the new side and take pictures too large for the old one;
// pages made before keep theirs and their pictures.
TEST(AtlasOffscreenTest, PagesMadeAfterASideChangeHaveTheNewSide) {
    TextureAtlas atlas;
    auto small = atlas.Allocate(Side, Side);
    ASSERT_TRUE(small);
    EXPECT_FALSE(atlas.Allocate(1500, 40));
    atlas.SetPageSide(2048);
    auto large = atlas.Allocate(1500, 40);
    ASSERT_TRUE(large);
    EXPECT_EQ(small->Page()->Width(), 1024);
    EXPECT_EQ(large->Page()->Width(), 2048);
    EXPECT_EQ(large->Page()->Height(), 2048);
    EXPECT_EQ(atlas.PageCount(), 2u);
}

// The App sizes its pages once for the screen it opens on, within what the GL renderer holds.
TEST(AtlasOffscreenTest, TheAppsPagesAreSizedForItsScreen) {
    const struct {
        int Width, Height, Side;
    } cases[] = {{450, 1000, 1024}, {1080, 2400, 1024}, {1440, 3200, 2048}};
    for (const auto& c : cases) {
        auto app = test::MakeApp("offscreen", c.Width, c.Height, false);
        ASSERT_LE(c.Side, app->Backend().LargestPageSide());
        EXPECT_EQ(app->Scene().Atlas()->PageSide(), c.Side) << c.Width << " x " << c.Height;
    }
}

}  // namespace
}  // namespace tilewick::platform
