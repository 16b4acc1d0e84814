#include "game/Art.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "game/Layout.h"
#include "game/Palette.h"

namespace tilewick {
namespace {

using B = std::array<uint8_t, 4>;
using SpritePtr = Art::SpritePtr;

// Texel (x, y) of the sprite's picture on level 0 of its texture, counted from the left and from the
// bottom of the picture.
B Texel(const SpritePtr& sprite, int x, int y) {
    const auto& t = *sprite->Texture();
    const auto px = t.Pixels(0);
    const platform::Rect r = sprite->TextureRect();
    const size_t tx = static_cast<size_t>(r.X) + static_cast<size_t>(x);
    const size_t ty = static_cast<size_t>(r.Y) + static_cast<size_t>(y);
    const size_t i = (ty * static_cast<size_t>(t.Width()) + tx) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

std::vector<SpritePtr> BlockSet(const Art& art) {
    std::vector<SpritePtr> all(art.Blocks().begin(), art.Blocks().end());
    all.push_back(art.White());
    return all;
}

void ExpectSquareSprite(const SpritePtr& s, int side, float pixelsPerUnit, float border) {
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->Destroyed());
    EXPECT_GT(s->Texture()->MipCount(), 1) << "a mip chain";
    EXPECT_EQ(s->TextureRect().Width, float(side));
    EXPECT_EQ(s->TextureRect().Height, float(side));
    EXPECT_EQ(s->Pivot(), (platform::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(s->PixelsPerUnit(), pixelsPerUnit);
    EXPECT_EQ(s->Border(), (platform::SpriteBorder{border, border, border, border}));
}

TEST(Art, NothingIsMadeBeforeTheFirstBuild) {
    Art art;
    EXPECT_EQ(art.OwnedCount(), 0u);
    EXPECT_FALSE(art.White());
    for (const auto& b : art.Blocks()) EXPECT_FALSE(b);
}

TEST(Art, BuildMakesSevenBlocksAndWhiteAtTheLayoutsBlockSize) {
    const Layout layout = Layout::Compute(1080, 2400, {0, 0, 1080, 2400}, 420.0f);
    Art art;
    art.Build(layout.BlockPx, layout.BlockRadiusPx);
    EXPECT_EQ(art.OwnedCount(), 16u) << "8 atlas places and their 8 sprites";
    for (const auto& s : BlockSet(art)) ExpectSquareSprite(s, 109, 1.0f, 0.0f);
    // The texture keeps the picture bottom row first: the darker lip is at the bottom.
    EXPECT_EQ(Texel(art.Blocks()[0], 54, 54), (B{255, 84, 112, 255}));
    EXPECT_EQ(Texel(art.Blocks()[0], 54, 5), (B{140, 46, 62, 255}));
    EXPECT_EQ(Texel(art.Blocks()[0], 54, 88), (B{255, 146, 163, 255}));
    EXPECT_EQ(Texel(art.Blocks()[0], 0, 0)[3], 0);
    // Entry v - 1 is colour number v: the face colour of each block is its palette colour.
    for (int32_t v = 1; v <= Palette::Size(); ++v) {
        const platform::Color c = Palette::Block(v);
        const B face = Texel(art.Blocks()[static_cast<size_t>(v - 1)], 54, 54);
        EXPECT_EQ(face[0], static_cast<int>(std::lrint(c.R * 255.0f))) << v;
        EXPECT_EQ(face[2], static_cast<int>(std::lrint(c.B * 255.0f))) << v;
    }
    EXPECT_EQ(Texel(art.White(), 54, 54), (B{255, 255, 255, 255}));
    EXPECT_EQ(Texel(art.White(), 0, 0), (B{255, 255, 255, 0}));
}

TEST(Art, RebuildDestroysEverythingMadeBefore) {
    Art art;
    art.Build(20, 5);
    const std::vector<SpritePtr> first = BlockSet(art);
    const SpritePtr panel = art.WorldPanel(3);
    const SpritePtr icon = art.SpeakerIcon(20, true);
    EXPECT_EQ(art.OwnedCount(), 20u);

    art.Build(30, 6);
    EXPECT_EQ(art.OwnedCount(), 16u);
    for (const auto& s : first) EXPECT_TRUE(s->Destroyed());
    EXPECT_TRUE(panel->Destroyed());
    EXPECT_TRUE(icon->Destroyed());
    for (const auto& s : BlockSet(art)) ExpectSquareSprite(s, 30, 1.0f, 0.0f);
    // The panel cache went with the old set: the same radius is drawn anew.
    const SpritePtr again = art.WorldPanel(3);
    EXPECT_NE(again, panel);
    EXPECT_FALSE(again->Destroyed());
}

TEST(Art, ReleaseDestroysAllAndKeepsTheStaleReferences) {
    Art art;
    art.Build(16, 4);
    art.UiPanel(2);
    art.SpeakerIcon(16, false);
    const std::vector<SpritePtr> set = BlockSet(art);
    // An object the platform already destroyed is skipped, not destroyed twice.
    set[3]->Destroy();
    art.Release();
    EXPECT_EQ(art.OwnedCount(), 0u);
    EXPECT_EQ(BlockSet(art), set) << "Blocks and White keep pointing at the old sprites";
    for (const auto& s : set) EXPECT_TRUE(s->Destroyed());
    art.Release();
    EXPECT_EQ(art.OwnedCount(), 0u);
}

TEST(Art, DestroyingTheArtReleasesItsSprites) {
    SpritePtr kept;
    {
        Art art;
        art.Build(12, 3);
        kept = art.Blocks()[2];
    }
    EXPECT_TRUE(kept->Destroyed());
}

TEST(Art, PanelsAreCachedPerRadiusAndKind) {
    Art art;
    art.Build(16, 4);
    const SpritePtr world5 = art.WorldPanel(5);
    const SpritePtr ui5 = art.UiPanel(5);
    EXPECT_EQ(art.WorldPanel(5), world5);
    EXPECT_EQ(art.UiPanel(5), ui5);
    EXPECT_NE(world5, ui5);
    EXPECT_EQ(art.OwnedCount(), 20u) << "one atlas place and one sprite per panel drawn";

    ExpectSquareSprite(world5, 14, 1.0f, 6.0f);
    ExpectSquareSprite(ui5, 14, 100.0f, 6.0f);
    const std::vector<int> bottom{0, 0, 90, 193, 248, 255, 255, 255, 255, 248, 193, 90, 0, 0};
    for (const auto& panel : {world5, ui5}) {
        std::vector<int> row;
        for (int x = 0; x < 14; ++x) row.push_back(Texel(panel, x, 0)[3]);
        EXPECT_EQ(row, bottom);
        for (int x = 0; x < 14; ++x) EXPECT_EQ(Texel(panel, x, 7)[3], 255);
    }

    const SpritePtr flat = art.WorldPanel(0);
    ExpectSquareSprite(flat, 4, 1.0f, 1.0f);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(Texel(flat, x, y), (B{255, 255, 255, 128}));
}

TEST(Art, SpeakerIconsAreNewOnEveryCall) {
    Art art;
    art.Build(16, 4);
    const SpritePtr a = art.SpeakerIcon(10, true);
    const SpritePtr b = art.SpeakerIcon(10, true);
    const SpritePtr off = art.SpeakerIcon(40, false);
    EXPECT_NE(a, b);
    EXPECT_EQ(art.OwnedCount(), 22u);
    ExpectSquareSprite(a, 16, 100.0f, 0.0f);
    ExpectSquareSprite(off, 40, 100.0f, 0.0f);
    // The on form has its arcs right of the cone, the off form its cross there; only the glyph's
    // middle row is the same.
    std::set<int> differing;
    const SpritePtr on40 = art.SpeakerIcon(40, true);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y)
            if (Texel(on40, x, y) != Texel(off, x, y)) differing.insert(x);
    ASSERT_FALSE(differing.empty());
    EXPECT_GE(*differing.begin(), static_cast<int>(0.56f * 40) - 1) << "left of the cone both forms agree";
}

}  // namespace
}  // namespace tilewick
