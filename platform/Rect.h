#pragma once

#include "platform/Vec2.h"

namespace tilewick::platform {

// An axis-aligned rectangle; (X, Y) is its bottom-left corner.
struct Rect {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    constexpr Vec2 Min() const { return {X, Y}; }
    constexpr Vec2 Max() const { return {X + Width, Y + Height}; }
    constexpr Vec2 Size() const { return {Width, Height}; }
    constexpr Vec2 Center() const { return {X + Width / 2.0f, Y + Height / 2.0f}; }
    // Half-open: the left and bottom edges are inside, the right and top edges are not.
    constexpr bool Contains(Vec2 p) const {
        return X <= p.X && p.X < X + Width && Y <= p.Y && p.Y < Y + Height;
    }
    friend constexpr bool operator==(Rect a, Rect b) = default;
};

}  // namespace tilewick::platform
