#pragma once

#include <array>
#include <cstdint>

#include "platform/Color.h"

namespace tilewick {

// The game's one colour table and its colour operations. Every value is fixed at compile time and never
// changes; only the main thread reads it.
class Palette {
public:
    // Block colours; colour number v (1..7) is drawn in Blocks[v - 1].
    static const std::array<platform::Color, 7> Blocks;

    static const platform::Color Bg;           // screen background; new-game button fill
    static const platform::Color BgAccent;     // update pill and game-over card fill
    static const platform::Color BoardBg;      // board surface
    static const platform::Color BoardBorder;  // board border; rims of the new-game button and the card
    static const platform::Color CellEmpty;    // empty cell tiles
    static const platform::Color Text;         // primary text
    static const platform::Color TextDim;      // secondary text and icons
    static const platform::Color TextFaint;    // captions
    static const platform::Color Accent;       // highlights; equals block colour 3
    static const platform::Color AccentInk;    // text on an Accent surface
    static const platform::Color Success;      // combo line of the move popup; equals block colour 4
    static const platform::Color Overlay;      // dimming layer behind the game-over card, alpha 0.86
    static const platform::Color LineHint;     // line-completion hints: Accent at alpha 0.18

    // The number of block colours.
    static constexpr int32_t Size() { return static_cast<int32_t>(std::tuple_size_v<decltype(Blocks)>); }

    // The colour of colour number value >= 1; wraps modulo Size (8 gives colour 1 again).
    static platform::Color Block(int32_t value);
    // Towards white by the fraction amount for amount >= 0, towards black by -amount otherwise; not
    // clamped, so |amount| > 1 extrapolates. Alpha is kept.
    static platform::Color Shade(const platform::Color& c, float amount);
    static platform::Color WithAlpha(const platform::Color& c, float alpha);

private:
    friend class PaletteTest;

    // 0xRRGGBB as bytes / 255 with alpha 1; bits above the lowest 24 are ignored.
    static constexpr platform::Color Hex(int32_t rgb) {
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
                1.0f};
    }
    static constexpr platform::Color AlphaOf(const platform::Color& c, float alpha) {
        return {c.R, c.G, c.B, alpha};
    }
};

}  // namespace tilewick
