#pragma once

#include <memory>
#include <string>

#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/TextLine.h"
#include "platform/UiNode.h"
#include "platform/Vec2.h"

namespace tilewick::platform {

// Horizontal placement of a label's line; vertically the line is always centred in the rectangle.
enum class TextAlign { Left, Center, Right };

// One line of text: never wrapped, never clipped (it may run past the rectangle either way). The ink
// is drawn at one texel per pixel (times the local scales) in the label's colour, optionally over a
// drop shadow of the same shape in the shadow colour, offset in pixels. The line is a run of glyph
// quads from the atlas of its face and size; it is laid out again only when the text, the size, the
// weight or the font changes, and only when it is next drawn (which draws no glyph it has drawn
// before); colour, alignment, shadow and alpha changes reuse it.
class UiLabel : public UiNode {
public:
    const char* Kind() const override { return "label"; }

    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    // Pixels (the em square); below 1 draws nothing.
    int FontSize() const { return _fontSize; }
    void SetFontSize(int px);
    bool Bold() const { return _bold; }
    void SetBold(bool bold);
    const platform::Font& Font() const { return *_font; }
    void SetFont(const platform::Font& font);
    platform::Color Color() const { return _color; }
    void SetColor(platform::Color color) { _color = color; }
    TextAlign Alignment() const { return _align; }
    void SetAlignment(TextAlign align) { _align = align; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    // A shadow of the colour, offset by the given pixels (y up: (0, -3) is straight down).
    void SetShadow(platform::Color color, Vec2 offset);
    void ClearShadow() { _hasShadow = false; }
    bool HasShadow() const { return _hasShadow; }
    platform::Color ShadowColor() const { return _shadowColor; }
    Vec2 ShadowOffset() const { return _shadowOffset; }

    // How many times the line has been laid out (tests).
    int RenderCount() const { return _renderCount; }
    // The current line; empty before the first draw and for empty text.
    const TextLine& Line() const { return _line; }
    // Lays the line out now if it is out of date (drawing does this itself).
    void Refresh(TextRasterizer& text);

protected:
    friend class UiNode;
    UiLabel();
    void Draw(UiDrawContext& context, const Affine2& toScreen, Rect layout, float alpha) override;

private:
    // The line's glyphs with its bottom-left corner at origin (in the space of toScreen).
    void AddLine(UiDrawContext& context, const Affine2& toScreen, Vec2 origin, platform::Color tint) const;

    std::string _text;
    int _fontSize = 14;
    bool _bold = false;
    const platform::Font* _font;
    platform::Color _color;
    TextAlign _align = TextAlign::Center;
    bool _enabled = true;
    bool _hasShadow = false;
    platform::Color _shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vec2 _shadowOffset;
    bool _dirty = true;
    int _renderCount = 0;
    TextLine _line;
};

}  // namespace tilewick::platform
