#pragma once

#include <cstdint>

#include "game/Pixmap.h"
#include "platform/Color.h"

// The pictures of the game's procedural sprites, anti-aliased analytically from clamped distances (one
// pixel of fall-off centred on each outline) rather than by supersampling. Pure functions on the CPU;
// turning a picture into a texture and a sprite is the sprite set's business.
//
// Pixel (x, y) of a picture has its centre at (x + 0.5, y + 0.5) in pixel units, counted from the left
// and from the bottom. All arithmetic is 32-bit float.
namespace tilewick::SpriteRaster {

// A panel of corner radius r is drawn on a texture of side 2r + 4 and sliced with a border of r + 1 on
// every side: the border reaches one pixel past the curve and leaves a 2-pixel strip to stretch.
constexpr int32_t PanelSide(int32_t radiusPx) {
    return 2 * radiusPx + 4;
}
constexpr int32_t PanelBorder(int32_t radiusPx) {
    return radiusPx + 1;
}
// Loudspeaker icons are never smaller than this.
inline constexpr int32_t MinIconPx = 16;

// The fraction of the pixel centred at (px, py) inside [x0, x1] x [y0, y1] with corners rounded to r.
float Coverage(float px, float py, float x0, float y0, float x1, float y1, float r);
// Coverage of a sharp-cornered box in icon units (u right, v down); px is one pixel's width in those units.
float Box(float u, float v, float x0, float y0, float x1, float y1, float px);
// A ring of the given radius and thickness around (cx, cy), kept only right of its centre and within
// 0.9 radians of the horizontal.
float Arc(float u, float v, float cx, float cy, float radius, float thickness, float px);
// A stroke of the given thickness along the segment from (ax, ay) to (bx, by).
float Segment(float u, float v, float ax, float ay, float bx, float by, float thickness, float px);

// A rounded square of side s and radius r in color's r, g, b, with the coverage in alpha (the colour's
// own alpha is not used). White at block size is the tintable block; at PanelSide(r) it is a panel.
Pixmap DrawRounded(int32_t s, int32_t r, const platform::Color& color);
// A white rounded panel of radius r on a PanelSide(r) square.
Pixmap DrawPanel(int32_t radiusPx);
// A block of side s and radius r in color: a darker lip along its bottom 13 % wrapping round the lower
// corners, and a highlight bar between 74 % and 87 % of its height, inset 16 % from each side.
Pixmap DrawBlock(int32_t s, int32_t r, const platform::Color& color);
// The sound button's white loudspeaker glyph, coverage in alpha, on a max(sizePx, MinIconPx) square:
// with two sound-wave arcs when on, with a cross when off. Mirror-symmetric top to bottom.
Pixmap DrawSpeakerIcon(int32_t sizePx, bool on);

}  // namespace tilewick::SpriteRaster
