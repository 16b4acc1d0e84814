#pragma once

#include <cmath>

#include "platform/Vec2.h"

namespace tilewick::platform {

// A 2D affine transform: p' = (A x + C y + Tx, B x + D y + Ty).
struct Affine2 {
    float A = 1.0f;
    float B = 0.0f;
    float C = 0.0f;
    float D = 1.0f;
    float Tx = 0.0f;
    float Ty = 0.0f;

    // Translation, then rotation (degrees, counter-clockwise with y up), then scale, applied to a point
    // in that reverse order: the usual local transform of a scene object.
    static Affine2 TranslateRotateScale(Vec2 t, float degrees, Vec2 s) {
        float c = 1.0f;
        float n = 0.0f;
        if (degrees != 0.0f) {
            double rad = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
            c = static_cast<float>(std::cos(rad));
            n = static_cast<float>(std::sin(rad));
        }
        return {c * s.X, n * s.X, -n * s.Y, c * s.Y, t.X, t.Y};
    }

    Vec2 Apply(Vec2 p) const { return {A * p.X + C * p.Y + Tx, B * p.X + D * p.Y + Ty}; }
    // The length a unit step along local x (or y) has after the transform.
    float ScaleX() const { return std::sqrt(A * A + B * B); }
    float ScaleY() const { return std::sqrt(C * C + D * D); }

    // (this * o)(p) = this(o(p)).
    Affine2 operator*(const Affine2& o) const {
        return {A * o.A + C * o.B, B * o.A + D * o.B,        A * o.C + C * o.D,
                B * o.C + D * o.D, A * o.Tx + C * o.Ty + Tx, B * o.Tx + D * o.Ty + Ty};
    }
};

}  // namespace tilewick::platform
