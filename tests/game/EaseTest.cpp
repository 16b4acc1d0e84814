#include "game/Ease.h"

#include <gtest/gtest.h>

namespace tilewick {
namespace {

float OutBack22(float t) {
    return Ease::OutBack(t, 2.2f);
}

TEST(Ease, EveryCurveClampsAndMapsEndsToZeroAndOne) {
    struct Curve {
        const char* name;
        float (*f)(float);
    };
    const Curve curves[] = {{"OutQuad", Ease::OutQuad},
                            {"OutCubic", Ease::OutCubic},
                            {"InQuad", Ease::InQuad},
                            {"OutBack 2.2", OutBack22}};
    for (const Curve& c : curves) {
        SCOPED_TRACE(c.name);
        for (float t : {-5.0f, -0.001f, 0.0f}) EXPECT_EQ(c.f(t), 0.0f) << t;
        for (float t : {1.0f, 1.001f, 7.0f}) EXPECT_EQ(c.f(t), 1.0f) << t;
    }
}

TEST(Ease, MidpointValues) {
    EXPECT_EQ(Ease::OutQuad(0.5f), 0.75f);
    EXPECT_EQ(Ease::OutCubic(0.5f), 0.875f);
    EXPECT_EQ(Ease::InQuad(0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Ease::OutBack(0.5f, 2.2f), 1.15f);
    EXPECT_EQ(Ease::OutQuad(0.25f), 0.4375f);
    EXPECT_EQ(Ease::InQuad(0.25f), 0.0625f);
}

TEST(Ease, OutBackWithoutOvershootIsOutCubic) {
    for (int i = 0; i <= 64; ++i) {
        const float t = static_cast<float>(i) / 64.0f + 0.003f;
        EXPECT_EQ(Ease::OutBack(t, 0.0f), Ease::OutCubic(t)) << t;
    }
}

TEST(Ease, OutBackPeaksNear115AroundTheMiddle) {
    float peak = 0.0f;
    float at = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        const float v = Ease::OutBack(t, 2.2f);
        if (v > peak) {
            peak = v;
            at = t;
        }
    }
    EXPECT_NEAR(peak, 1.15f, 0.01f);
    EXPECT_NEAR(at, 0.54f, 0.02f);
}

}  // namespace
}  // namespace tilewick
