#include "game/SpriteRaster.h"

#include <algorithm>
#include <cmath>

#include "game/Palette.h"

namespace tilewick::SpriteRaster {
namespace {

// The block look, as fractions of the side.
constexpr float LipHeight = 0.13f;      // the face's bottom edge is raised by this much
constexpr float LipShade = -0.45f;      // the lip is the colour darkened by 45 %
constexpr float GlossStrength = 0.36f;  // the highlight lightens by 36 % towards white
constexpr float GlossLeft = 0.16f;
constexpr float GlossBottom = 0.74f;
constexpr float GlossRight = 0.84f;
constexpr float GlossTop = 0.87f;
constexpr float GlossRadius = 0.065f;

// The loudspeaker, in icon units: u 0..1 left to right, v 0..1 top to bottom.
constexpr float BodyLeft = 0.14f, BodyTop = 0.37f, BodyRight = 0.34f, BodyBottom = 0.63f;
constexpr float ConeStart = 0.34f, ConeLength = 0.22f, ConeEnd = 0.56f;  // from the body's right edge
constexpr float ConeHalfStart = 0.13f, ConeHalfGrowth = 0.18f;           // half-height 0.13 widening to 0.31
constexpr float WaveCenterU = 0.56f, WaveCenterV = 0.5f;
constexpr float WaveInner = 0.16f, WaveOuter = 0.29f, WaveThickness = 0.05f;
constexpr float ArcHalfAngle = 0.9f;  // radians either side of the horizontal
constexpr float CrossLeft = 0.68f, CrossRight = 0.88f, CrossTop = 0.38f, CrossBottom = 0.62f;
constexpr float CrossThickness = 0.055f;

float Clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

}  // namespace

float Coverage(float px, float py, float x0, float y0, float x1, float y1, float r) {
    // The nearest point of the rectangle shrunk by r; the lower bound is tested first.
    const float cx = px < x0 + r ? x0 + r : (px > x1 - r ? x1 - r : px);
    const float cy = py < y0 + r ? y0 + r : (py > y1 - r ? y1 - r : py);
    const float dx = px - cx;
    const float dy = py - cy;
    const float d = std::sqrt(dx * dx + dy * dy);
    return Clamp01(r - d + 0.5f);
}

float Box(float u, float v, float x0, float y0, float x1, float y1, float px) {
    return Clamp01(0.5f - std::max({x0 - u, u - x1, y0 - v, v - y1}) / px);
}

float Arc(float u, float v, float cx, float cy, float radius, float thickness, float px) {
    const float du = u - cx;
    const float dv = v - cy;
    if (du <= 0.0f || std::fabs(std::atan2(dv, du)) > ArcHalfAngle) return 0.0f;
    const float dist = std::sqrt(du * du + dv * dv);
    return Clamp01(0.5f - (std::fabs(dist - radius) - thickness / 2.0f) / px);
}

float Segment(float u, float v, float ax, float ay, float bx, float by, float thickness, float px) {
    const float abx = bx - ax;
    const float aby = by - ay;
    const float t = Clamp01(((u - ax) * abx + (v - ay) * aby) / (abx * abx + aby * aby));
    const float dx = u - (ax + t * abx);
    const float dy = v - (ay + t * aby);
    const float dist = std::sqrt(dx * dx + dy * dy);
    return Clamp01(0.5f - (dist - thickness / 2.0f) / px);
}

Pixmap DrawRounded(int32_t s, int32_t r, const platform::Color& color) {
    Pixmap pixmap(s);
    const float side = static_cast<float>(s);
    const float radius = static_cast<float>(r);
    for (int32_t y = 0; y < s; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        for (int32_t x = 0; x < s; ++x) {
            const float alpha = Coverage(static_cast<float>(x) + 0.5f, py, 0.0f, 0.0f, side, side, radius);
            pixmap.Set(x, y, {color.R, color.G, color.B, alpha});
        }
    }
    return pixmap;
}

Pixmap DrawPanel(int32_t radiusPx) {
    return DrawRounded(PanelSide(radiusPx), radiusPx, {1.0f, 1.0f, 1.0f, 1.0f});
}

Pixmap DrawBlock(int32_t s, int32_t r, const platform::Color& color) {
    Pixmap pixmap(s);
    const float side = static_cast<float>(s);
    const float radius = static_cast<float>(r);
    const float glossRadius = GlossRadius * side;
    const float faceBottom = LipHeight * side;
    const float glossX0 = GlossLeft * side, glossY0 = GlossBottom * side;
    const float glossX1 = GlossRight * side, glossY1 = GlossTop * side;
    const platform::Color dark = Palette::Shade(color, LipShade);
    for (int32_t y = 0; y < s; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        for (int32_t x = 0; x < s; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float alpha = Coverage(px, py, 0.0f, 0.0f, side, side, radius);
            const float face = Coverage(px, py, 0.0f, faceBottom, side, side, radius);
            const float gloss =
                GlossStrength * Coverage(px, py, glossX0, glossY0, glossX1, glossY1, glossRadius);
            const float baseR = dark.R + face * (color.R - dark.R);
            const float baseG = dark.G + face * (color.G - dark.G);
            const float baseB = dark.B + face * (color.B - dark.B);
            pixmap.Set(x, y,
                       {baseR + gloss * (1.0f - baseR), baseG + gloss * (1.0f - baseG),
                        baseB + gloss * (1.0f - baseB), alpha});
        }
    }
    return pixmap;
}

Pixmap DrawSpeakerIcon(int32_t sizePx, bool on) {
    const int32_t s = std::max(sizePx, MinIconPx);
    Pixmap pixmap(s);
    const float side = static_cast<float>(s);
    const float p = 1.0f / side;
    for (int32_t y = 0; y < s; ++y) {
        const float v = 1.0f - (static_cast<float>(y) + 0.5f) / side;
        for (int32_t x = 0; x < s; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / side;
            const float body = Box(u, v, BodyLeft, BodyTop, BodyRight, BodyBottom, p);
            const float t = Clamp01((u - ConeStart) / ConeLength);
            const float cone =
                Clamp01(0.5f - std::max({std::fabs(v - 0.5f) - (ConeHalfStart + ConeHalfGrowth * t),
                                         ConeStart - u, u - ConeEnd}) /
                                   p);
            const float extra =
                on ? std::max(Arc(u, v, WaveCenterU, WaveCenterV, WaveInner, WaveThickness, p),
                              Arc(u, v, WaveCenterU, WaveCenterV, WaveOuter, WaveThickness, p))
                   : std::max(Segment(u, v, CrossLeft, CrossTop, CrossRight, CrossBottom, CrossThickness, p),
                              Segment(u, v, CrossLeft, CrossBottom, CrossRight, CrossTop, CrossThickness, p));
            pixmap.Set(x, y, {1.0f, 1.0f, 1.0f, std::max(body, std::max(cone, extra))});
        }
    }
    return pixmap;
}

}  // namespace tilewick::SpriteRaster
