#include "game/Ease.h"

#include <algorithm>

namespace tilewick::Ease {
namespace {
float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

float OutQuad(float t) {
    const float a = 1.0f - Clamp01(t);
    return 1.0f - a * a;
}

float OutCubic(float t) {
    const float a = 1.0f - Clamp01(t);
    return 1.0f - a * a * a;
}

float InQuad(float t) {
    const float c = Clamp01(t);
    return c * c;
}

float OutBack(float t, float overshoot) {
    const float u = Clamp01(t) - 1.0f;
    return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
}

}  // namespace tilewick::Ease
