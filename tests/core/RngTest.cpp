/*
 * Pins the generator to exact outputs for fixed seeds and checks how its integer and weighted
 * picks use a draw. The doubles are compared without tolerance, so a change in the last bit fails.
 */
#include "core/Rng.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tilewick::core;

TEST(Rng, KnownValuesForSeedsZeroAndOne) {
    Rng zero(0);
    EXPECT_EQ(zero.Next(), 0.26642920868471265);
    EXPECT_EQ(zero.Next(), 0.0003297457005828619);
    EXPECT_EQ(zero.Next(), 0.2232720274478197);
    // Times 2^32 the draw is a whole number.
    EXPECT_EQ(Rng(0).Next() * 4294967296.0, 1144304738.0);

    Rng one(1);
    EXPECT_EQ(one.Next(), 0.6270739405881613);
    EXPECT_EQ(one.Next(), 0.002735721180215478);
    EXPECT_EQ(one.Next(), 0.5274470399599522);
}

TEST(Rng, NextIntSequence) {
    Rng rng(1);
    std::vector<int32_t> values;
    for (int i = 0; i < 10; ++i) values.push_back(rng.NextInt(7));
    // Seed 1's draws from the test above, times 7 and cut to whole numbers: 4.39 gives 4, 0.02
    // gives 0, 3.69 gives 3.
    EXPECT_EQ(values, std::vector<int32_t>({4, 0, 3, 6, 6, 1, 4, 5, 2, 6}));
}

TEST(Rng, EveryOperationIsExactlyOneStep) {
    const std::vector<int> items = {1, 2, 3};
    auto weight = [](int v) { return static_cast<double>(v); };
    Rng a(99), b(99);
    a.Next();
    // A range with a single answer must still use up a step.
    a.NextInt(1);
    a.PickWeighted(std::span<const int>(items), weight);
    for (int i = 0; i < 3; ++i) b.Next();
    EXPECT_EQ(a.Next(), b.Next());
}

TEST(Rng, PickWeightedSplitsAtTheCumulativeWeight) {
    const std::vector<int> items = {10, 20};
    auto unit = [](int) { return 1.0; };
    for (uint32_t seed = 0; seed < 200; ++seed) {
        Rng probe(seed);
        const double r = probe.Next();
        Rng rng(seed);
        // The probe shows the draw this pick will use; exactly 0.5 still belongs to the first
        // item.
        EXPECT_EQ(rng.PickWeighted(std::span<const int>(items), unit), r <= 0.5 ? 10 : 20) << seed;
    }
}

TEST(Rng, PickWeightedWithZeroWeightsTakesTheFirst) {
    const std::vector<int> items = {7, 8, 9};
    Rng rng(3);
    EXPECT_EQ(rng.PickWeighted(std::span<const int>(items), [](int) { return 0.0; }), 7);
}
