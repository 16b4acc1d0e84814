#pragma once

#include <array>
#include <cstdint>
#include <random>

namespace tilewick::platform {

// The general random source for visual and audible variety and for fresh identifiers. It is seeded
// from the operating system and is never the game's own seeded generator.
// Threads: main thread only.
class RandomSource {
public:
    struct Point {
        float X = 0.0f;
        float Y = 0.0f;
    };

    RandomSource();

    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform over the disc of radius 1 around the origin (boundary included).
    Point InsideUnitCircle();
    // A fresh random 128-bit identifier, as 16 bytes.
    std::array<uint8_t, 16> NewId();
    // A fresh seed for a new game: `tickCount` (the clock's millisecond tick count) mixed with 32 fresh
    // random bits, so that no two games of a run or of two runs start alike.
    uint32_t NewSeed(int32_t tickCount);

private:
    std::mt19937_64 _engine;
};

}  // namespace tilewick::platform
