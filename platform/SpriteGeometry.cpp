#include "platform/SpriteGeometry.h"

#include <algorithm>
#include <array>

namespace tilewick::platform::SpriteGeometry {

namespace {

// Texels per screen pixel of a draw that puts unitsPerTexel local units on one texel, with the
// larger of the two axes' scales, so the level chosen is never smaller than the drawn size.
float TexelsPerPixel(const Affine2& toScreen, float unitsPerTexelX, float unitsPerTexelY) {
    float px = unitsPerTexelX * toScreen.ScaleX();
    float py = unitsPerTexelY * toScreen.ScaleY();
    float p = std::max(px, py);
    return p > 0.0f ? 1.0f / p : 1.0f;
}

}  // namespace

Rect AroundPivot(const Sprite& sprite, Vec2 size) {
    Vec2 pivot = sprite.Pivot();
    return {-pivot.X * size.X, -pivot.Y * size.Y, size.X, size.Y};
}

void AddSimple(DrawList& list, const Sprite& sprite, const Affine2& toScreen, Rect local, Color tint,
               const void* source) {
    const Texture& tex = *sprite.Texture();
    Rect r = sprite.TextureRect();
    float tw = static_cast<float>(tex.Width());
    float th = static_cast<float>(tex.Height());
    Rect uv{r.X / tw, r.Y / th, r.Width / tw, r.Height / th};
    int level = tex.LevelFor(TexelsPerPixel(toScreen, local.Width / r.Width, local.Height / r.Height));
    list.AddQuad(&tex, level, toScreen, local, uv, tint, source);
}

void AddSliced(DrawList& list, const Sprite& sprite, const Affine2& toScreen, Rect local, float unitsPerTexel,
               Color tint, const void* source) {
    SpriteBorder b = sprite.Border();
    if (b.IsZero()) {
        AddSimple(list, sprite, toScreen, local, tint, source);
        return;
    }
    const Texture& tex = *sprite.Texture();
    Rect r = sprite.TextureRect();
    float tw = static_cast<float>(tex.Width());
    float th = static_cast<float>(tex.Height());

    float left = b.Left * unitsPerTexel;
    float right = b.Right * unitsPerTexel;
    float bottom = b.Bottom * unitsPerTexel;
    float top = b.Top * unitsPerTexel;
    float w = std::abs(local.Width);
    float h = std::abs(local.Height);
    if (left + right > w && left + right > 0.0f) {
        float k = w / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > h && bottom + top > 0.0f) {
        float k = h / (bottom + top);
        bottom *= k;
        top *= k;
    }
    float x0 = local.X;
    float x3 = local.X + local.Width;
    float y0 = local.Y;
    float y3 = local.Y + local.Height;
    std::array<float, 4> xs{x0, x0 + left, x3 - right, x3};
    std::array<float, 4> ys{y0, y0 + bottom, y3 - top, y3};
    std::array<float, 4> us{r.X / tw, (r.X + b.Left) / tw, (r.X + r.Width - b.Right) / tw,
                            (r.X + r.Width) / tw};
    std::array<float, 4> vs{r.Y / th, (r.Y + b.Bottom) / th, (r.Y + r.Height - b.Top) / th,
                            (r.Y + r.Height) / th};
    int level = tex.LevelFor(TexelsPerPixel(toScreen, unitsPerTexel, unitsPerTexel));
    for (int j = 0; j < 3; ++j) {
        if (ys[j + 1] - ys[j] == 0.0f) continue;
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] == 0.0f) continue;
            Rect part{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            Rect uv{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
            list.AddQuad(&tex, level, toScreen, part, uv, tint, source);
        }
    }
}

}  // namespace tilewick::platform::SpriteGeometry
