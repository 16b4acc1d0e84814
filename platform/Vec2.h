#pragma once

namespace tilewick::platform {

// A point or size in the plane: screen pixels (origin bottom-left, y up) or world units.
struct Vec2 {
    float X = 0.0f;
    float Y = 0.0f;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.X + b.X, a.Y + b.Y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.X - b.X, a.Y - b.Y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.X * s, a.Y * s}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
};

}  // namespace tilewick::platform
