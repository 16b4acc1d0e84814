#include "game/Palette.h"

#include <gtest/gtest.h>

#include <array>

#include "game/Pixmap.h"

namespace tilewick {

// Friend of Palette, so that the private Hex can be checked.
class PaletteTest : public ::testing::Test {
protected:
    static platform::Color Hex(int32_t rgb) { return Palette::Hex(rgb); }
};

namespace {

std::array<uint8_t, 4> Bytes(const platform::Color& c) {
    return {Pixmap::ToByte(c.R), Pixmap::ToByte(c.G), Pixmap::ToByte(c.B), Pixmap::ToByte(c.A)};
}

using B = std::array<uint8_t, 4>;

TEST_F(PaletteTest, BlockColoursWrapModuloSize) {
    EXPECT_EQ(Palette::Size(), 7);
    EXPECT_EQ(Bytes(Palette::Block(1)), (B{0xFF, 0x54, 0x70, 255}));
    EXPECT_EQ(Bytes(Palette::Block(7)), (B{0xF4, 0x72, 0xB6, 255}));
    EXPECT_EQ(Palette::Block(8), Palette::Block(1));
    EXPECT_EQ(Palette::Block(14), Palette::Block(7));
    EXPECT_EQ(Palette::Block(15), Palette::Block(1));
    for (int32_t v = 1; v <= 7; ++v)
        EXPECT_EQ(Palette::Block(v), Palette::Blocks[static_cast<size_t>(v - 1)]);
}

TEST_F(PaletteTest, TableValues) {
    struct Named {
        const char* name;
        const platform::Color& color;
        B bytes;
    };
    const Named named[] = {
        {"Bg", Palette::Bg, {0x0B, 0x0D, 0x1C, 255}},
        {"BgAccent", Palette::BgAccent, {0x14, 0x17, 0x35, 255}},
        {"BoardBg", Palette::BoardBg, {0x17, 0x1A, 0x36, 255}},
        {"BoardBorder", Palette::BoardBorder, {0x25, 0x2A, 0x52, 255}},
        {"CellEmpty", Palette::CellEmpty, {0x20, 0x24, 0x4A, 255}},
        {"Text", Palette::Text, {0xF4, 0xF5, 0xFF, 255}},
        {"TextDim", Palette::TextDim, {0x9A, 0xA0, 0xCC, 255}},
        {"TextFaint", Palette::TextFaint, {0x5D, 0x64, 0x8F, 255}},
        {"Accent", Palette::Accent, {0xFF, 0xD2, 0x3F, 255}},
        {"AccentInk", Palette::AccentInk, {0x1A, 0x14, 0x00, 255}},
        {"Success", Palette::Success, {0x3D, 0xDC, 0x84, 255}},
        {"Blocks[1]", Palette::Blocks[1], {0xFF, 0x9F, 0x43, 255}},
        {"Blocks[4]", Palette::Blocks[4], {0x38, 0xBD, 0xF8, 255}},
        {"Blocks[5]", Palette::Blocks[5], {0x8B, 0x5C, 0xF6, 255}},
    };
    for (const Named& n : named) EXPECT_EQ(Bytes(n.color), n.bytes) << n.name;
    EXPECT_EQ(Palette::Overlay, Palette::WithAlpha(Hex(0x070814), 0.86f));
    EXPECT_EQ(Palette::Accent, Palette::Blocks[2]);
    EXPECT_EQ(Palette::Success, Palette::Blocks[3]);
    EXPECT_EQ(Palette::WithAlpha(Palette::Accent, 0.18f), Palette::LineHint);
}

TEST_F(PaletteTest, HexDividesBytesBy255AndIgnoresHighBits) {
    EXPECT_FLOAT_EQ(Hex(0x005400).G, 0.32941177f);
    const platform::Color ink = Hex(0x1A1400);
    EXPECT_EQ(ink.B, 0.0f);
    EXPECT_EQ(ink.A, 1.0f);
    EXPECT_EQ(ink.R, 26.0f / 255.0f);
    EXPECT_EQ(Hex(0xFFFFFF), (platform::Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(Hex(0x7F123456), Hex(0x123456));
    EXPECT_EQ(Hex(static_cast<int32_t>(0xFF1A1400u)),
              ink);  // a negative int: the shift must not leak sign bits
}

TEST_F(PaletteTest, ShadeMovesTowardsWhiteOrBlackUnclamped) {
    const platform::Color pink = Palette::Block(1);
    EXPECT_EQ(Bytes(Palette::Shade(pink, -0.45f)), (B{140, 46, 62, 255}));
    EXPECT_EQ(Palette::Shade(pink, 0.0f), pink);
    EXPECT_EQ(Palette::Shade(pink, -1.0f), (platform::Color{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Bytes(Palette::Shade(pink, 1.0f)), (B{255, 255, 255, 255}));

    const platform::Color grey{0.5f, 0.25f, 0.75f, 0.3f};
    EXPECT_EQ(Palette::Shade(grey, 0.5f), (platform::Color{0.75f, 0.625f, 0.875f, 0.3f}));
    EXPECT_EQ(Palette::Shade(grey, -0.5f), (platform::Color{0.25f, 0.125f, 0.375f, 0.3f}));
    // |amount| > 1 extrapolates past the target.
    EXPECT_EQ(Palette::Shade(grey, 1.5f), (platform::Color{1.25f, 1.375f, 1.125f, 0.3f}));
    EXPECT_EQ(Palette::Shade(grey, -1.5f), (platform::Color{-0.25f, -0.125f, -0.375f, 0.3f}));
}

TEST_F(PaletteTest, WithAlphaKeepsTheColour) {
    const platform::Color c{0.1f, 0.2f, 0.3f, 0.4f};
    EXPECT_EQ(Palette::WithAlpha(c, 0.9f), (platform::Color{0.1f, 0.2f, 0.3f, 0.9f}));
}

}  // namespace
}  // namespace tilewick
