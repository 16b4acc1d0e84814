#pragma once

#include "platform/Vec2.h"

namespace tilewick::platform {

// A position or scale of a scene object; z is kept for the game's camera placement and ignored by 2D drawing.
struct Vec3 {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;

    constexpr Vec2 XY() const { return {X, Y}; }
    friend constexpr bool operator==(Vec3 a, Vec3 b) = default;
};

}  // namespace tilewick::platform
