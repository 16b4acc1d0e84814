#include "game/Bootstrap.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/Display.h"

using namespace tilewick;

namespace {
platform::Display WithModes(platform::DisplayMode current, std::vector<platform::DisplayMode> modes) {
    platform::Display display;
    display.SetModes(current, std::move(modes));
    return display;
}
platform::DisplayMode Hz(int numerator, int denominator = 1) {
    return {1080, 2400, numerator, denominator};
}
}  // namespace

TEST(Bootstrap, MaxRefreshRateTakesTheFastestModeWithinSixtyTo144) {
    struct Case {
        platform::DisplayMode current;
        std::vector<platform::DisplayMode> modes;
        int32_t rate;
    };
    const Case cases[] = {
        {Hz(60), {Hz(60), Hz(90)}, 90},  // a 90 Hz phone: the game still targets max(120, 90)
        {Hz(60), {Hz(120)}, 120},
        {Hz(60), {Hz(144), Hz(165)}, 144},  // clamped
        {Hz(30), {}, 60},                   // clamped up
        {Hz(59940, 1000), {}, 60},          // 59.94 rounds to 60
        {Hz(241, 2), {}, 120},              // 120.5: the half goes to the even neighbour
        {Hz(0, 0), {}, 60},                 // no usable rate counts as 60
        {Hz(60), {Hz(1, 0)}, 60},           // an infinite rate makes the whole reading count as 60
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bootstrap::MaxRefreshRate(WithModes(c.current, c.modes)), c.rate)
            << c.current.RefreshNumerator << "/" << c.current.RefreshDenominator;
    }
}
