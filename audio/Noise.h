#pragma once

#include <cstdint>

namespace tilewick::audio::SoundSynth {

// The recipes' noise source: a 32-bit xorshift from a fixed seed, so every recipe that uses noise
// draws the same sequence on every run. Each recipe makes its own, so no recipe depends on another
// having run.
class Noise {
public:
    static constexpr uint32_t Seed = 0x9E3779B9u;

    // One step of the generator; a float in [-1, 1] (1 only when the state rounds up to 2^32 as a float).
    float Next() {
        uint32_t x = _state;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        _state = x;
        return 2.0f * (static_cast<float>(x) * 0x1p-32f) - 1.0f;
    }

    uint32_t State() const { return _state; }

private:
    uint32_t _state = Seed;
};

}  // namespace tilewick::audio::SoundSynth
