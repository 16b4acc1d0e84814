#pragma once

#include <memory>
#include <vector>

#include "platform/Rect.h"
#include "platform/Texture.h"

namespace tilewick::platform {

// One glyph of a laid-out line: a rectangle of texels of an atlas page, placed at whole pixels: the
// glyph's ink and a transparent texel around it, inside the line.
struct GlyphQuad {
    const Texture* Page = nullptr;
    Rect Local;  // pixels from the line's bottom-left corner, y up
    Rect Uv;     // 0..1 across level 0 of the page, v = 0 at its bottom row
};

// A line of text as a run of glyph quads, the size of the line the rasterizer would draw as one
// picture (as wide as the ink and the advances, as tall as the font's line). Reused from layout to
// layout, so once its vector has grown a new text costs no allocation.
struct TextLine {
    int Width = 0;
    int Height = 0;
    std::vector<GlyphQuad> Glyphs;
    // Keeps the glyphs' atlas places (the face and size's glyph set) while the line shows them.
    std::shared_ptr<const void> Glyphset;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    void Clear() {
        Width = 0;
        Height = 0;
        Glyphs.clear();
        Glyphset.reset();
    }
};

}  // namespace tilewick::platform
