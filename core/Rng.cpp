#include "core/Rng.h"

#include <cmath>

namespace tilewick::core {
namespace {

constexpr uint32_t Increment = 0x6D2B79F5u;
constexpr double TwoToMinus32 = 2.3283064365386963e-10;

}  // namespace

double Rng::Next() {
    _state += Increment;
    uint32_t t = _state;
    t = (t ^ (t >> 15)) * (t | 1u);
    t = t ^ (t + (t ^ (t >> 7)) * (t | 61u));
    return static_cast<double>(t ^ (t >> 14)) * TwoToMinus32;
}

int32_t Rng::NextInt(int32_t maxExclusive) {
    const double x = Next() * maxExclusive;
    const auto floored = static_cast<int32_t>(std::floor(x));
    return floored % maxExclusive;
}

}  // namespace tilewick::core
