#include "platform/PixelReach.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tilewick::platform {

namespace {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.X0, b.X0), std::min(a.Y0, b.Y0), std::max(a.X1, b.X1), std::max(a.Y1, b.Y1)};
}

}  // namespace

void PixelReach::Reset(int width, int height) {
    _width = width;
    _height = height;
    _count = 0;
}

void PixelReach::Add(const DrawQuad& q) {
    float x0 = q.Positions[0].X;
    float y0 = q.Positions[0].Y;
    float x1 = x0;
    float y1 = y0;
    for (const Vec2& p : q.Positions) {
        x0 = std::min(x0, p.X);
        y0 = std::min(y0, p.Y);
        x1 = std::max(x1, p.X);
        y1 = std::max(y1, p.Y);
    }
    const PixelRect r{std::clamp(static_cast<int>(std::floor(x0)), 0, _width),
                      std::clamp(static_cast<int>(std::floor(y0)), 0, _height),
                      std::clamp(static_cast<int>(std::ceil(x1)), 0, _width),
                      std::clamp(static_cast<int>(std::ceil(y1)), 0, _height)};
    if (r.Empty()) return;
    _rects[_count++] = r;
    while (JoinCheapestPair()) {
    }
}

bool PixelReach::JoinCheapestPair() {
    long long cheapest = std::numeric_limits<long long>::max();
    size_t a = 0;
    size_t b = 0;
    for (size_t i = 0; i < _count; ++i) {
        for (size_t j = i + 1; j < _count; ++j) {
            const long long cost =
                Union(_rects[i], _rects[j]).Pixels() - _rects[i].Pixels() - _rects[j].Pixels();
            if (cost < cheapest) {
                cheapest = cost;
                a = i;
                b = j;
            }
        }
    }
    if (a == b || (cheapest > 0 && _count <= MostRects)) return false;
    _rects[a] = Union(_rects[a], _rects[b]);
    _rects[b] = _rects[--_count];
    return true;
}

long long PixelReach::Pixels() const {
    long long pixels = 0;
    for (const PixelRect& r : Rects()) pixels += r.Pixels();
    return pixels;
}

}  // namespace tilewick::platform
