#include "platform/Sprite.h"

namespace tilewick::platform {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<platform::Texture> texture, Rect rect, Vec2 pivot,
                                       float pixelsPerUnit, SpriteBorder border) {
    if (!texture || !(pixelsPerUnit > 0.0f)) return nullptr;
    if (rect.X < 0.0f || rect.Y < 0.0f || !(rect.Width > 0.0f) || !(rect.Height > 0.0f) ||
        rect.X + rect.Width > static_cast<float>(texture->Width()) ||
        rect.Y + rect.Height > static_cast<float>(texture->Height()))
        return nullptr;
    if (border.Left < 0.0f || border.Bottom < 0.0f || border.Right < 0.0f || border.Top < 0.0f)
        return nullptr;
    std::shared_ptr<Sprite> s(new Sprite());
    s->_texture = std::move(texture);
    s->_rect = rect;
    s->_pivot = pivot;
    s->_pixelsPerUnit = pixelsPerUnit;
    s->_border = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<platform::Texture> texture, float pixelsPerUnit,
                                       SpriteBorder border) {
    if (!texture) return nullptr;
    Rect whole{0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    return Create(std::move(texture), whole, {0.5f, 0.5f}, pixelsPerUnit, border);
}

}  // namespace tilewick::platform
