#include "core/Rng.h"

#include <array>
#include <chrono>
#include <cmath>
#include <random>

namespace tilewick::core {
namespace {

constexpr uint32_t Increment = 0x6D2B79F5u;
constexpr double TwoToMinus32 = 2.3283064365386963e-10;

// FNV-1a over the identifier's bytes.
uint32_t Hash32(const std::array<uint32_t, 4>& words) {
    uint32_t hash = 2166136261u;
    for (uint32_t word : words) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (word >> shift) & 0xFFu;
            hash *= 16777619u;
        }
    }
    return hash;
}

}  // namespace

uint32_t Rng::RandomSeed() {
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    const auto ticks =
        static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
    std::random_device device;
    const std::array<uint32_t, 4> id = {device(), device(), device(), device()};
    return ticks ^ Hash32(id);
}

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
