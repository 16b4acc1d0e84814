/*
 * Defines the game's colours, each converted from a 0xRRGGBB literal during compilation, and the
 * operations that work on them at run time. Block picks from the table by number, while Shade and
 * WithAlpha return a changed copy and leave their argument alone.
 */
#include "game/Palette.h"

#include <cassert>
#include <cmath>

namespace tilewick {

// constinit: the table is built at compile time, so no static initialiser elsewhere can see it unset.
constinit const std::array<platform::Color, 7> Palette::Blocks = {
    Hex(0xFF5470),  // pink-red
    Hex(0xFF9F43),  // orange
    Hex(0xFFD23F),  // yellow
    Hex(0x3DDC84),  // green
    Hex(0x38BDF8),  // sky blue
    Hex(0x8B5CF6),  // violet
    Hex(0xF472B6),  // pink
};

constinit const platform::Color Palette::Bg = Hex(0x0B0D1C);
constinit const platform::Color Palette::BgAccent = Hex(0x141735);
constinit const platform::Color Palette::BoardBg = Hex(0x171A36);
constinit const platform::Color Palette::BoardBorder = Hex(0x252A52);
constinit const platform::Color Palette::CellEmpty = Hex(0x20244A);
constinit const platform::Color Palette::Text = Hex(0xF4F5FF);
constinit const platform::Color Palette::TextDim = Hex(0x9AA0CC);
constinit const platform::Color Palette::TextFaint = Hex(0x5D648F);
constinit const platform::Color Palette::Accent = Hex(0xFFD23F);
constinit const platform::Color Palette::AccentInk = Hex(0x1A1400);
constinit const platform::Color Palette::Success = Hex(0x3DDC84);
// Hex gives alpha 1, so the translucent colours pass through AlphaOf to replace it.
constinit const platform::Color Palette::Overlay = AlphaOf(Hex(0x070814), 0.86f);
constinit const platform::Color Palette::LineHint = AlphaOf(Hex(0xFFD23F), 0.18f);

platform::Color Palette::Block(int32_t value) {
    assert(value >= 1);
    // Subtracting 1 first maps 1..7 to indices 0..6. A value of 0 would give -1, a huge index once
    // cast, hence the precondition.
    return Blocks[static_cast<size_t>((value - 1) % Size())];
}

platform::Color Palette::Shade(const platform::Color& c, float amount) {
    // Each channel covers the fraction f of its distance to target: with amount -0.25, 0.8 becomes
    // 0.8 + 0.25 x (0 - 0.8) = 0.6.
    const float target = amount >= 0.0f ? 1.0f : 0.0f;
    const float f = std::fabs(amount);
    return {c.R + f * (target - c.R), c.G + f * (target - c.G), c.B + f * (target - c.B), c.A};
}

platform::Color Palette::WithAlpha(const platform::Color& c, float alpha) {
    return AlphaOf(c, alpha);
}

}  // namespace tilewick
