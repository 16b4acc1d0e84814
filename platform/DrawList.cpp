#include "platform/DrawList.h"

#include <cmath>

namespace tilewick::platform {

double DrawQuad::Area() const {
    double twice = 0.0;
    for (size_t i = 0; i < 4; ++i) {
        const Vec2& a = Positions[i];
        const Vec2& b = Positions[(i + 1) % 4];
        twice += static_cast<double>(a.X) * b.Y - static_cast<double>(b.X) * a.Y;
    }
    return std::abs(twice) / 2.0;
}

void DrawList::Reset(int width, int height, Color clearColor) {
    Width = width;
    Height = height;
    ClearColor = clearColor;
    Quads.clear();
}

void DrawList::AddQuad(const platform::Texture* texture, int mipLevel, const Affine2& toScreen, Rect local,
                       Rect uv, Color tint, const void* source) {
    DrawQuad& q = Quads.emplace_back();
    q.Texture = texture;
    q.MipLevel = mipLevel;
    Vec2 lo = local.Min();
    Vec2 hi = local.Max();
    q.Positions = {toScreen.Apply({lo.X, lo.Y}), toScreen.Apply({hi.X, lo.Y}), toScreen.Apply({hi.X, hi.Y}),
                   toScreen.Apply({lo.X, hi.Y})};
    Vec2 ulo = uv.Min();
    Vec2 uhi = uv.Max();
    q.Uvs = {Vec2{ulo.X, ulo.Y}, Vec2{uhi.X, ulo.Y}, Vec2{uhi.X, uhi.Y}, Vec2{ulo.X, uhi.Y}};
    q.Tint = tint;
    q.Source = source;
}

}  // namespace tilewick::platform
