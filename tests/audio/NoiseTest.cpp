/*
 * Pins the first states and outputs of a fresh noise generator to known numbers, and checks that
 * two fresh ones stay in step draw for draw even after a third has been heavily used.
 */
#include "audio/Noise.h"

#include <gtest/gtest.h>

using tilewick::audio::SoundSynth::Noise;

TEST(Noise, FirstStatesAndValuesFromTheSeed) {
    Noise noise;
    EXPECT_EQ(noise.State(), 0x9E3779B9u);
    const uint32_t states[] = {1359758873u, 3761132862u, 2075758394u};
    const float values[] = {-0.366813f, 0.751414f, -0.033400f};
    for (int i = 0; i < 3; ++i) {
        const float value = noise.Next();
        EXPECT_EQ(noise.State(), states[i]) << "step " << i;
        EXPECT_NEAR(value, values[i], 5e-7f) << "step " << i;
    }
}

TEST(Noise, EveryInstanceStartsTheSameSequence) {
    Noise used;
    for (int i = 0; i < 1000; ++i) used.Next();
    Noise a, b;
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.Next(), b.Next()) << "draw " << i;
}
