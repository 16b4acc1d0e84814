#include "game/SpriteRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/Palette.h"

namespace tilewick {
namespace {

using B = std::array<uint8_t, 4>;
constexpr platform::Color OpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};

std::vector<int> AlphaRow(const Pixmap& p, int32_t y) {
    std::vector<int> row;
    for (int32_t x = 0; x < p.Side(); ++x) row.push_back(p.At(x, y)[3]);
    return row;
}

TEST(Pixmap, StoresBytesBottomRowFirstWithHalvesToEven) {
    Pixmap p(3);
    p.Set(1, 2, {0.0f, 0.5f, 1.0f, 2.0f});
    EXPECT_EQ(p.At(1, 2), (B{0, 128, 255, 255}));
    const size_t offset = (2 * 3 + 1) * 4;  // row 2 from the bottom, column 1
    EXPECT_EQ(p.Bytes()[offset + 1], 128);
    EXPECT_EQ(p.Bytes().size(), 3u * 3u * 4u);

    const float twoAndAHalf = 2.5f / 255.0f;
    const float threeAndAHalf = 3.5f / 255.0f;
    ASSERT_EQ(twoAndAHalf * 255.0f, 2.5f);
    ASSERT_EQ(threeAndAHalf * 255.0f, 3.5f);
    EXPECT_EQ(Pixmap::ToByte(twoAndAHalf), 2);
    EXPECT_EQ(Pixmap::ToByte(threeAndAHalf), 4);
    EXPECT_EQ(Pixmap::ToByte(-0.2f), 0);
    EXPECT_EQ(Pixmap::ToByte(std::nanf("")), 0);
}

TEST(SpriteRaster, Rounded8Radius2) {
    const Pixmap p = SpriteRaster::DrawRounded(8, 2, OpaqueWhite);
    ASSERT_EQ(p.Side(), 8);
    const std::vector<int> edge{97, 234, 255, 255, 255, 255, 234, 97};
    const std::vector<int> second{234, 255, 255, 255, 255, 255, 255, 234};
    const std::vector<int> full(8, 255);
    EXPECT_EQ(AlphaRow(p, 0), edge);
    EXPECT_EQ(AlphaRow(p, 1), second);
    for (int32_t y = 2; y <= 5; ++y) EXPECT_EQ(AlphaRow(p, y), full) << y;
    EXPECT_EQ(AlphaRow(p, 6), second);
    EXPECT_EQ(AlphaRow(p, 7), edge);
}

TEST(SpriteRaster, RoundedTakesRgbFromTheColourAndIgnoresItsAlpha) {
    const Pixmap white = SpriteRaster::DrawRounded(12, 3, OpaqueWhite);
    const Pixmap tinted = SpriteRaster::DrawRounded(12, 3, {0.5f, 0.0f, 1.0f, 0.1f});
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 12; ++x) {
            const B px = tinted.At(x, y);
            EXPECT_EQ(px, (B{128, 0, 255, white.At(x, y)[3]})) << x << "," << y;
        }
    }
}

TEST(SpriteRaster, UiPanelRadius5) {
    const Pixmap p = SpriteRaster::DrawPanel(5);
    ASSERT_EQ(p.Side(), 14);
    EXPECT_EQ(SpriteRaster::PanelBorder(5), 6);
    const std::vector<int> bottom{0, 0, 90, 193, 248, 255, 255, 255, 255, 248, 193, 90, 0, 0};
    EXPECT_EQ(AlphaRow(p, 0), bottom);
    EXPECT_EQ(AlphaRow(p, 13), bottom);
    // The stretched strip in the middle of the texture is fully opaque.
    EXPECT_EQ(AlphaRow(p, 6), std::vector<int>(14, 255));
    EXPECT_EQ(AlphaRow(p, 7), std::vector<int>(14, 255));
    // Rotating the picture a quarter turn changes nothing.
    for (int32_t y = 0; y < 14; ++y)
        for (int32_t x = 0; x < 14; ++x) EXPECT_EQ(p.At(x, y)[3], p.At(y, 13 - x)[3]) << x << "," << y;
}

TEST(SpriteRaster, PanelOfRadiusZeroIsHalfCoveredEverywhere) {
    const Pixmap p = SpriteRaster::DrawPanel(0);
    ASSERT_EQ(p.Side(), 4);
    EXPECT_EQ(SpriteRaster::PanelBorder(0), 1);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(p.At(x, y), (B{255, 255, 255, 128})) << x << "," << y;
}

TEST(SpriteRaster, BlockAt109Pixels) {
    const Pixmap p = SpriteRaster::DrawBlock(109, 24, Palette::Block(1));
    ASSERT_EQ(p.Side(), 109);
    EXPECT_EQ(p.At(54, 54), (B{255, 84, 112, 255}));   // face
    EXPECT_EQ(p.At(54, 5), (B{140, 46, 62, 255}));     // lip: 55 % of the colour
    EXPECT_EQ(p.At(54, 88), (B{255, 146, 163, 255}));  // highlight
    EXPECT_EQ(p.At(54, 108), (B{255, 84, 112, 255}));  // top edge
    EXPECT_EQ(p.At(0, 0)[3], 0);
    EXPECT_EQ(p.At(108, 108)[3], 0);
    // The lip wraps round the lower corners: darker than the face at the same height near the side.
    EXPECT_LT(p.At(4, 20)[1], p.At(54, 54)[1]);
    EXPECT_LT(p.At(104, 20)[1], p.At(54, 54)[1]);
}

TEST(SpriteRaster, BlockSilhouetteIsTheWhiteSquare) {
    const Pixmap block = SpriteRaster::DrawBlock(109, 24, Palette::Block(5));
    const Pixmap white = SpriteRaster::DrawRounded(109, 24, OpaqueWhite);
    for (int32_t y = 0; y < 109; ++y)
        for (int32_t x = 0; x < 109; ++x) ASSERT_EQ(block.At(x, y)[3], white.At(x, y)[3]) << x << "," << y;
}

// Icon units of a pixel centre: u left to right, v top to bottom.
struct Uv {
    float u, v;
};
Uv UvOf(int32_t x, int32_t y, int32_t side) {
    const float s = static_cast<float>(side);
    return {(static_cast<float>(x) + 0.5f) / s, 1.0f - (static_cast<float>(y) + 0.5f) / s};
}

TEST(SpriteRaster, SpeakerIconHasAMinimumSide) {
    EXPECT_EQ(SpriteRaster::DrawSpeakerIcon(10, true).Side(), 16);
    EXPECT_EQ(SpriteRaster::DrawSpeakerIcon(-3, false).Side(), 16);
    EXPECT_EQ(SpriteRaster::DrawSpeakerIcon(79, true).Side(), 79);
}

TEST(SpriteRaster, SpeakerIconIsWhiteAndMirrorSymmetricTopToBottom) {
    for (int32_t size : {16, 30, 79}) {
        for (bool on : {true, false}) {
            const Pixmap p = SpriteRaster::DrawSpeakerIcon(size, on);
            for (int32_t y = 0; y < size; ++y) {
                for (int32_t x = 0; x < size; ++x) {
                    const B px = p.At(x, y);
                    ASSERT_EQ(px[0], 255);
                    ASSERT_EQ(px, p.At(x, size - 1 - y)) << size << (on ? " on " : " off ") << x << "," << y;
                }
            }
        }
    }
}

TEST(SpriteRaster, SpeakerFormsDifferOnlyRightOfTheCone) {
    const int32_t size = 79;
    const Pixmap on = SpriteRaster::DrawSpeakerIcon(size, true);
    const Pixmap off = SpriteRaster::DrawSpeakerIcon(size, false);
    const float p = 1.0f / static_cast<float>(size);
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            const Uv c = UvOf(x, y, size);
            if (c.u < 0.56f) {
                EXPECT_EQ(on.At(x, y), off.At(x, y)) << x << "," << y;
                continue;
            }
            if (c.u < 0.56f + p) continue;  // the cone's anti-aliased edge
            const float du = c.u - 0.56f, dv = c.v - 0.5f;
            if (on.At(x, y)[3] > 0) {
                // on: only the two arcs, each within 0.9 radians of the horizontal
                EXPECT_LE(std::fabs(std::atan2(dv, du)), 0.9f) << x << "," << y;
                const float dist = std::sqrt(du * du + dv * dv);
                const bool inner = std::fabs(dist - 0.16f) < 0.025f + p;
                const bool outer = std::fabs(dist - 0.29f) < 0.025f + p;
                EXPECT_TRUE(inner || outer) << x << "," << y;
            }
            if (off.At(x, y)[3] > 0) {
                // off: only the cross, spanning u 0.68..0.88 and v 0.38..0.62 (plus its stroke)
                EXPECT_GE(c.u, 0.68f - 0.0275f - p) << x << "," << y;
                EXPECT_LE(c.u, 0.88f + 0.0275f + p) << x << "," << y;
                EXPECT_GE(c.v, 0.38f - 0.0275f - p) << x << "," << y;
                EXPECT_LE(c.v, 0.62f + 0.0275f + p) << x << "," << y;
            }
        }
    }
    // The middle of the cross is solid in the off form and empty in the on form; a point on the outer
    // arc is the other way round.
    EXPECT_EQ(off.At(61, 39)[3], 255);
    EXPECT_EQ(on.At(61, 39)[3], 0);
    EXPECT_EQ(on.At(67, 39)[3], 255);
    EXPECT_EQ(off.At(67, 39)[3], 0);
    // The body: solid, in both forms.
    EXPECT_EQ(on.At(19, 39)[3], 255);
    EXPECT_EQ(off.At(19, 39)[3], 255);
}

}  // namespace
}  // namespace tilewick
