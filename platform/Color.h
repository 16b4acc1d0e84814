#pragma once

namespace tilewick::platform {

// Straight (not premultiplied) RGBA, each channel nominally 0..1.
struct Color {
    float R = 1.0f;
    float G = 1.0f;
    float B = 1.0f;
    float A = 1.0f;

    constexpr Color WithAlpha(float a) const { return {R, G, B, a}; }
    friend constexpr Color operator*(Color a, Color b) {
        return {a.R * b.R, a.G * b.G, a.B * b.B, a.A * b.A};
    }
    friend constexpr bool operator==(Color a, Color b) = default;
};

}  // namespace tilewick::platform
