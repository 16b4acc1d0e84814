#include "platform/UiLabel.h"

#include "platform/DrawList.h"
#include "platform/TextRasterizer.h"

namespace tilewick::platform {

UiLabel::UiLabel() : _font(&platform::Font::Default()) {}

void UiLabel::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _dirty = true;
}

void UiLabel::SetFontSize(int px) {
    if (px == _fontSize) return;
    _fontSize = px;
    _dirty = true;
}

void UiLabel::SetBold(bool bold) {
    if (bold == _bold) return;
    _bold = bold;
    _dirty = true;
}

void UiLabel::SetFont(const platform::Font& font) {
    if (&font == _font) return;
    _font = &font;
    _dirty = true;
}

void UiLabel::SetShadow(platform::Color color, Vec2 offset) {
    _hasShadow = true;
    _shadowColor = color;
    _shadowOffset = offset;
}

void UiLabel::Refresh(TextRasterizer& text) {
    if (!_dirty) return;
    _dirty = false;
    if (_text.empty() || _fontSize < 1) {
        _line.Clear();
        return;
    }
    text.Layout(*_font, _bold, _fontSize, _text, _line);
    ++_renderCount;
}

void UiLabel::AddLine(UiDrawContext& context, const Affine2& toScreen, Vec2 origin,
                      platform::Color tint) const {
    for (const GlyphQuad& g : _line.Glyphs) {
        const Rect local{origin.X + g.Local.X, origin.Y + g.Local.Y, g.Local.Width, g.Local.Height};
        context.List.AddQuad(g.Page, 0, toScreen, local, g.Uv, tint, this);
    }
}

void UiLabel::Draw(UiDrawContext& context, const Affine2& toScreen, Rect layout, float alpha) {
    if (!_enabled) return;
    if (context.Text) Refresh(*context.Text);
    if (_line.Empty()) return;
    const float w = static_cast<float>(_line.Width);
    const float h = static_cast<float>(_line.Height);
    float x = layout.X;
    if (_align == TextAlign::Center) x = layout.X + (layout.Width - w) / 2.0f;
    if (_align == TextAlign::Right) x = layout.X + layout.Width - w;
    const float y = layout.Y + (layout.Height - h) / 2.0f;
    if (_hasShadow) {
        const platform::Color shadow = _shadowColor.WithAlpha(_shadowColor.A * _color.A * alpha);
        if (shadow.A > 0.0f) AddLine(context, toScreen, {x + _shadowOffset.X, y + _shadowOffset.Y}, shadow);
    }
    const platform::Color ink = _color.WithAlpha(_color.A * alpha);
    if (ink.A > 0.0f) AddLine(context, toScreen, {x, y}, ink);
}

}  // namespace tilewick::platform
