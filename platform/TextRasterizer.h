#pragma once

#include <memory>
#include <string_view>

#include "platform/Font.h"
#include "platform/Texture.h"

namespace tilewick::platform {

// Draws one line of UTF-8 text into a new texture: white ink, coverage in alpha, as wide as the text
// and as tall as the font's line (ascent to descent). Main thread only.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // sizePx: the font size in pixels (the em square). Null for empty text or a size below 1.
    virtual std::shared_ptr<Texture> Render(const Font& font, bool bold, int sizePx,
                                            std::string_view utf8) = 0;
    // Whether the face has a glyph for the code point.
    virtual bool HasGlyph(const Font& font, bool bold, char32_t codePoint) = 0;
};

}  // namespace tilewick::platform
