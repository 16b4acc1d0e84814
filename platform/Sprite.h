#pragma once

#include <memory>

#include "platform/Rect.h"
#include "platform/Texture.h"
#include "platform/Vec2.h"

namespace tilewick::platform {

// Nine-slice borders of a sprite, in texels from each edge of its rectangle; all 0 means not sliced.
struct SpriteBorder {
    float Left = 0.0f;
    float Bottom = 0.0f;
    float Right = 0.0f;
    float Top = 0.0f;

    constexpr bool IsZero() const { return Left == 0.0f && Bottom == 0.0f && Right == 0.0f && Top == 0.0f; }
    friend constexpr bool operator==(SpriteBorder a, SpriteBorder b) = default;
};

// A rectangle of a texture with a pivot, a pixels-per-unit factor and nine-slice borders. Held by
// shared pointer; a destroyed sprite, or one whose texture was destroyed, draws nothing.
class Sprite {
public:
    // rect is in texels of level 0, (0, 0) the bottom-left texel corner; pivot is a fraction of the
    // rectangle. Returns null for a null texture, a rectangle outside the texture or pixelsPerUnit <= 0.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<platform::Texture> texture, Rect rect, Vec2 pivot,
                                          float pixelsPerUnit, SpriteBorder border = {});
    // The whole texture, pivot at its centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<platform::Texture> texture, float pixelsPerUnit,
                                          SpriteBorder border = {});

    const std::shared_ptr<platform::Texture>& Texture() const { return _texture; }
    Rect TextureRect() const { return _rect; }
    Vec2 Pivot() const { return _pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    SpriteBorder Border() const { return _border; }
    // The size at scale 1 in world units: the rectangle divided by pixels per unit.
    Vec2 Size() const { return {_rect.Width / _pixelsPerUnit, _rect.Height / _pixelsPerUnit}; }

    void Destroy() { _destroyed = true; }
    bool Destroyed() const { return _destroyed || !_texture || _texture->Destroyed(); }

private:
    Sprite() = default;

    std::shared_ptr<platform::Texture> _texture;
    Rect _rect;
    Vec2 _pivot;
    float _pixelsPerUnit = 100.0f;
    SpriteBorder _border;
    bool _destroyed = false;
};

}  // namespace tilewick::platform
