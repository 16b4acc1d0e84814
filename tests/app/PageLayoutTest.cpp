// The web page's screen: density and safe area from the page's size, pixel ratio and insets.
#include "platform/web/PageLayout.h"

#include <gtest/gtest.h>

namespace tilewick::web {
namespace {

struct ScreenCase {
    const char* Name;
    int Width;
    int Height;
    PageInsets Insets;
    double Ratio;
    platform::Rect Safe;
    float Dpi;
};

class PageScreenTest : public testing::TestWithParam<ScreenCase> {};

TEST_P(PageScreenTest, IsAPhoneScreenUpToNineBySixteenAndTheDesktopWindowsWider) {
    const ScreenCase& c = GetParam();
    const PageScreen screen = PageScreenOf(c.Width, c.Height, c.Insets, c.Ratio);
    EXPECT_FLOAT_EQ(screen.Safe.X, c.Safe.X);
    EXPECT_FLOAT_EQ(screen.Safe.Y, c.Safe.Y);
    EXPECT_FLOAT_EQ(screen.Safe.Width, c.Safe.Width);
    EXPECT_FLOAT_EQ(screen.Safe.Height, c.Safe.Height);
    EXPECT_FLOAT_EQ(screen.Dpi, c.Dpi);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageScreenTest,
    testing::Values(
        // A phone in portrait without insets: the whole canvas, one dp per CSS pixel.
        ScreenCase{"PortraitPhone", 1081, 2401, {}, 2.625, {0, 0, 1081, 2401}, 420},
        // Insets are CSS pixels: top 24 and bottom 16 at ratio 2 are 48 and 32 pixels; the origin is
        // bottom-left, so the bottom inset moves Y.
        ScreenCase{"NotchAndHomeBar", 800, 1600, {24, 0, 16, 0}, 2.0, {0, 32, 800, 1520}, 320},
        // Exactly 9 : 16 is still a phone.
        ScreenCase{"ExactlyNineBySixteen", 900, 1600, {}, 1.0, {0, 0, 900, 1600}, 160},
        // A page that reports no pixel ratio is taken at 1.
        ScreenCase{"NoRatio", 360, 640, {}, 0.0, {0, 0, 360, 640}, 160},
        // Wider: the desktop's play area (full height, centred, half as wide as tall) in what the
        // insets leave, with the density unknown, as the desktop reports it.
        ScreenCase{"Landscape", 2401, 1081, {}, 2.625, {930.25f, 0, 540.5f, 1081}, 0},
        ScreenCase{"LandscapeWithSideInsets", 2000, 800, {0, 40, 0, 40}, 2.0, {800, 0, 400, 800}, 0},
        ScreenCase{"LandscapeWithTopInset", 2000, 800, {50, 0, 0, 0}, 2.0, {825, 0, 350, 700}, 0},
        // Insets that leave nothing count as none; negative ones from a confused page too.
        ScreenCase{"InsetsCoverEverything", 400, 800, {500, 0, 500, 0}, 1.0, {0, 0, 400, 800}, 160},
        ScreenCase{"NegativeInsets", 400, 800, {-10, -10, -10, -10}, 1.0, {0, 0, 400, 800}, 160}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace tilewick::web
