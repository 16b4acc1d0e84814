#include "platform/RandomSource.h"

namespace tilewick::platform {
namespace {

constexpr uint32_t Max24 = (1u << 24) - 1u;

std::mt19937_64 SeededEngine() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
}

}  // namespace

RandomSource::RandomSource() : _engine(SeededEngine()) {}

float RandomSource::Value() {
    // 24 bits fit a float's mantissa exactly, so every step is representable and 1 is reachable.
    const auto bits = static_cast<uint32_t>(_engine() >> 40);
    return static_cast<float>(bits) / static_cast<float>(Max24);
}

RandomSource::Point RandomSource::InsideUnitCircle() {
    // Rejection from the square keeps the density uniform; 78.5 % of draws are accepted.
    for (;;) {
        const float x = Value() * 2.0f - 1.0f;
        const float y = Value() * 2.0f - 1.0f;
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

std::array<uint8_t, 16> RandomSource::NewId() {
    std::array<uint8_t, 16> id{};
    for (int half = 0; half < 2; ++half) {
        const uint64_t bits = _engine();
        for (int i = 0; i < 8; ++i) id[half * 8 + i] = static_cast<uint8_t>(bits >> (8 * i));
    }
    return id;
}

uint32_t RandomSource::NewSeed(int32_t tickCount) {
    // The engine's output is already uniform: its top 32 bits need no further mixing.
    return static_cast<uint32_t>(tickCount) ^ static_cast<uint32_t>(_engine() >> 32);
}

}  // namespace tilewick::platform
