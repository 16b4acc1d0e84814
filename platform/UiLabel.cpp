#include "platform/UiLabel.h"

#include <algorithm>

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
    if (_texture) _texture->Destroy();
    _texture = nullptr;
    if (_text.empty() || _fontSize < 1) return;
    _texture = text.Render(*_font, _bold, _fontSize, _text);
    ++_renderCount;
}

void UiLabel::Draw(UiDrawContext& context, const Affine2& toScreen, Rect layout, float alpha) {
    if (!_enabled) return;
    if (context.Text) Refresh(*context.Text);
    if (!_texture) return;
    float w = static_cast<float>(_texture->Width());
    float h = static_cast<float>(_texture->Height());
    float x = layout.X;
    if (_align == TextAlign::Center) x = layout.X + (layout.Width - w) / 2.0f;
    if (_align == TextAlign::Right) x = layout.X + layout.Width - w;
    float y = layout.Y + (layout.Height - h) / 2.0f;
    Rect line{x, y, w, h};
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    int level = _texture->LevelFor(1.0f / std::max(toScreen.ScaleX(), toScreen.ScaleY()));
    if (_hasShadow) {
        platform::Color shadow = _shadowColor.WithAlpha(_shadowColor.A * _color.A * alpha);
        if (shadow.A > 0.0f) {
            Rect moved{x + _shadowOffset.X, y + _shadowOffset.Y, w, h};
            context.List.AddQuad(_texture.get(), level, toScreen, moved, uv, shadow, this);
        }
    }
    platform::Color ink = _color.WithAlpha(_color.A * alpha);
    if (ink.A > 0.0f) context.List.AddQuad(_texture.get(), level, toScreen, line, uv, ink, this);
}

}  // namespace tilewick::platform
