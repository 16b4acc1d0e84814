#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "platform/DrawList.h"

namespace tilewick::platform {

// Whole pixels of a target, origin bottom-left: columns X0 up to X1, rows Y0 up to Y1.
struct PixelRect {
    int X0 = 0;
    int Y0 = 0;
    int X1 = 0;
    int Y1 = 0;

    int Width() const { return X1 - X0; }
    int Height() const { return Y1 - Y0; }
    long long Pixels() const { return static_cast<long long>(Width()) * Height(); }
    bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A few rectangles that together hold every pixel some quads draw (a pixel is drawn only when its
// centre is inside a quad, so whole pixels round each quad hold it). Each quad's rectangle is added,
// and two rectangles are made one when that covers no more pixels than they do apart, or when there
// would be more than MostRects (each is copied with a draw call of its own); they may overlap.
class PixelReach {
public:
    static constexpr size_t MostRects = 2;

    // Nothing, on a target of that size.
    void Reset(int width, int height);
    void Add(const DrawQuad& q);
    std::span<const PixelRect> Rects() const { return {_rects.data(), _count}; }
    // The rectangles' pixels (those in two counted twice).
    long long Pixels() const;

private:
    // Makes one of the two rectangles that cost least to join while joining costs nothing, or there
    // are too many; false when none was joined.
    bool JoinCheapestPair();

    int _width = 0;
    int _height = 0;
    std::array<PixelRect, MostRects + 1> _rects{};
    size_t _count = 0;
};

}  // namespace tilewick::platform
