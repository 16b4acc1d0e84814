// The web page's screen: density and safe area from the page's pixel ratio and insets.
#include "app/web/PageLayout.h"

#include <gtest/gtest.h>

namespace tilewick::web {
namespace {

TEST(PageLayoutTest, DensityIsOneDpPerCssPixel) {
    EXPECT_FLOAT_EQ(PageDpi(2.625), 420.0f);
    EXPECT_FLOAT_EQ(PageDpi(1.0), 160.0f);
    EXPECT_FLOAT_EQ(PageDpi(0.0), 160.0f);  // a page that reports no ratio is taken as 1
}

struct SafeAreaCase {
    const char* Name;
    int Width;
    int Height;
    PageInsets Insets;
    double Ratio;
    platform::Rect Expected;
};

class PageSafeAreaTest : public testing::TestWithParam<SafeAreaCase> {};

TEST_P(PageSafeAreaTest, GivesThePhoneShapedSafeArea) {
    const SafeAreaCase& c = GetParam();
    const platform::Rect safe = PageSafeArea(c.Width, c.Height, c.Insets, c.Ratio);
    EXPECT_FLOAT_EQ(safe.X, c.Expected.X);
    EXPECT_FLOAT_EQ(safe.Y, c.Expected.Y);
    EXPECT_FLOAT_EQ(safe.Width, c.Expected.Width);
    EXPECT_FLOAT_EQ(safe.Height, c.Expected.Height);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageSafeAreaTest,
    testing::Values(
        // A phone in portrait without insets: the whole canvas.
        SafeAreaCase{"PortraitPhone", 1081, 2401, {}, 2.625, {0, 0, 1081, 2401}},
        // Insets are CSS pixels: top 24 and bottom 16 at ratio 2 are 48 and 32 pixels; the origin is
        // bottom-left, so the bottom inset moves Y.
        SafeAreaCase{"NotchAndHomeBar", 800, 1600, {24, 0, 16, 0}, 2.0, {0, 32, 800, 1520}},
        // Wider than 9 : 16: the desktop's play area (full height, centred, half as wide as tall) in
        // what the insets leave.
        SafeAreaCase{"Landscape", 2401, 1081, {}, 2.625, {930.25f, 0, 540.5f, 1081}},
        SafeAreaCase{"LandscapeWithSideInsets", 2000, 800, {0, 40, 0, 40}, 2.0, {800, 0, 400, 800}},
        SafeAreaCase{"LandscapeWithTopInset", 2000, 800, {50, 0, 0, 0}, 2.0, {825, 0, 350, 700}},
        // Exactly 9 : 16 is left as it is.
        SafeAreaCase{"ExactlyNineBySixteen", 900, 1600, {}, 1.0, {0, 0, 900, 1600}},
        // Insets that leave nothing count as none.
        SafeAreaCase{"InsetsCoverEverything", 400, 800, {500, 0, 500, 0}, 1.0, {0, 0, 400, 800}},
        // Negative insets from a confused page count as none.
        SafeAreaCase{"NegativeInsets", 400, 800, {-10, -10, -10, -10}, 1.0, {0, 0, 400, 800}}),
    [](const testing::TestParamInfo<SafeAreaCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace tilewick::web
