#pragma once

#include <memory>
#include <string_view>

#include "platform/Font.h"
#include "platform/TextLine.h"
#include "platform/Texture.h"

namespace tilewick::platform {

// Text for the interface layer: white ink, coverage in alpha, lines as tall as the font's line
// (ascent to descent). Main thread only.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // Lays one line of UTF-8 text out as glyph quads from the atlas of this face and size (sizePx:
    // the em square in pixels), drawing into the atlas only glyphs it has not drawn before. An empty
    // line for empty text, a size below 1 or a face that cannot be opened.
    virtual void Layout(const Font& font, bool bold, int sizePx, std::string_view utf8, TextLine& line) = 0;
    // The same line drawn as one picture into a new texture (tools and reference renderings). Null
    // where Layout gives an empty line.
    virtual std::shared_ptr<Texture> Render(const Font& font, bool bold, int sizePx,
                                            std::string_view utf8) = 0;
    // Whether the face has a glyph for the code point.
    virtual bool HasGlyph(const Font& font, bool bold, char32_t codePoint) = 0;
};

}  // namespace tilewick::platform
