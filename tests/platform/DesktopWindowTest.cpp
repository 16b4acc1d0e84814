// The desktop window's geometry, and the SDL host that places a real window (dummy driver, whose one
// display is 1024 x 768) by it.
#include "platform/PlayArea.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/sdl/WindowFit.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "GfxTestSupport.h"

namespace tilewick::platform {
namespace {

TEST(DesktopWindowTest, ThePlayAreaIsTheFullHeightAtMostHalfAsWideCentred) {
    struct Case {
        int width, height;
        Rect area;
    };
    const Case cases[] = {
        {1400, 700, {525.0f, 0.0f, 350.0f, 700.0f}},    // wide: a phone-shaped column in the middle
        {1000, 1000, {250.0f, 0.0f, 500.0f, 1000.0f}},  // square
        {450, 1000, {0.0f, 0.0f, 450.0f, 1000.0f}},     // taller than a phone keeps its whole width
        {500, 1000, {0.0f, 0.0f, 500.0f, 1000.0f}},     // exactly the limit
        {301, 600, {0.5f, 0.0f, 300.0f, 600.0f}},       // an odd pixel left over
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayArea(c.width, c.height), c.area) << c.width << " x " << c.height;
    }
}

TEST(DesktopWindowTest, TheFirstWindowIsPortraitNineToTwentyAtNinetyPercentOfTheUsableHeight) {
    // A 1366 x 768 laptop with a 28-point panel at the top: 666 x 0.45 = 299.7.
    const WindowPlace place = DesktopWindow::FirstPlace({0, 28, 1366, 740});
    EXPECT_EQ(place.Height, 666);
    EXPECT_EQ(place.Width, 300);
    EXPECT_EQ(place.X, 533);
    EXPECT_EQ(place.Y, 28 + 37);
    EXPECT_FALSE(place.Fullscreen);
}

TEST(DesktopWindowTest, FittingShrinksToTheDisplayAndMovesTheLeastDistanceInside) {
    struct Case {
        WindowPlace in;
        WindowPlace out;
    };
    const DisplayArea display{100, 0, 1000, 700};
    const Case cases[] = {
        {{200, 100, 400, 500}, {200, 100, 400, 500}},  // already inside
        {{900, 100, 400, 500}, {700, 100, 400, 500}},  // past the right edge: moved left
        {{150, -50, 450, 1000}, {150, 0, 450, 700}},   // taller than the display
        {{0, 0, 5000, 5000}, {100, 0, 1000, 700}},     // larger both ways
        {{300, 200, 100, 100}, {300, 200, 270, 480}},  // below the minimum
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowFit::FitInto(c.in, display), c.out) << c.in.X << ", " << c.in.Y;
    }
}

// With a window manager's frame the whole frame is fitted: the client area shrinks by the borders
// and moves so that the title bar and the bottom border stay on the display.
TEST(DesktopWindowTest, FittingKeepsTheWholeFrameInsideAndTheMinimumLeavesRoomForIt) {
    const FrameBorders frame{20, 1, 1, 1};
    struct Case {
        const char* What;
        WindowPlace In;
        DisplayArea Display;
        WindowPlace Out;
    };
    const Case cases[] = {
        {"inside", {200, 100, 400, 500, false, frame}, {0, 0, 1280, 800}, {200, 100, 400, 500, false, frame}},
        {"frame past the bottom",
         {200, 300, 400, 500, false, frame},
         {0, 0, 1280, 800},
         {200, 279, 400, 500, false, frame}},
        {"frame past the right",
         {1000, 0, 400, 500, false, frame},
         {0, 0, 1280, 800},
         {878, 0, 400, 500, false, frame}},
        {"taller than the display",
         {0, 0, 400, 900, false, frame},
         {0, 28, 1280, 772},
         {0, 28, 400, 751, false, frame}},
        {"a display smaller than the smallest window",
         {0, 0, 100, 100, false, frame},
         {0, 0, 320, 240},
         {0, 0, 270, 219, false, frame}},
        {"no frame, a small display", {10, 10, 100, 100}, {0, 0, 320, 240}, {10, 0, 270, 240}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowFit::FitInto(c.In, c.Display), c.Out) << c.What;
    }
    EXPECT_EQ(WindowFit::MinimumSize({0, 0, 1280, 800}, frame), (std::pair{270, 480}));
    EXPECT_EQ(WindowFit::MinimumSize({0, 0, 320, 240}, frame), (std::pair{270, 219}));
    EXPECT_EQ(WindowFit::MinimumSize({0, 0, 200, 150}, {}), (std::pair{200, 150}));
}

TEST(DesktopWindowTest, AStoredPlaceBelongsToTheDisplayUnderTheMiddleOfItsTopEdge) {
    const std::vector<DisplayArea> displays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    EXPECT_EQ(WindowFit::DisplayHolding({100, 100, 400, 800}, displays)->X, 0);
    EXPECT_EQ(WindowFit::DisplayHolding({1800, 100, 400, 800}, displays)->X, 1920);  // mostly right
    EXPECT_FALSE(WindowFit::DisplayHolding({3300, 100, 400, 800}, displays));        // unplugged
    EXPECT_FALSE(WindowFit::DisplayHolding({100, -40, 400, 800}, displays));         // title bar above
    EXPECT_FALSE(WindowFit::DisplayHolding({100, 100, 400, 800}, {}));
}

// A window of the dummy driver's 1024 x 768 display.
std::unique_ptr<App> Window(int width, int height, bool fit = false, std::optional<WindowPlace> kept = {},
                            bool offscreen = false) {
    test::UseVideoDriver("dummy");
    AppOptions o;
    o.Width = width;
    o.Height = height;
    o.FitToDisplay = fit;
    o.Place = kept;
    o.Offscreen = offscreen;
    return std::make_unique<App>(DesktopPlatform(), o);
}

TEST(DesktopWindowTest, AWindowNeverOpensLargerThanTheDisplaysUsableArea) {
    struct Case {
        int width, height;
        bool fit;
        WindowPlace place;
    };
    const Case cases[] = {
        {450, 1000, false, {287, 0, 450, 768}},  // the old default was taller than this display
        {3000, 3000, false, {0, 0, 1024, 768}},
        {400, 500, false, {312, 134, 400, 500}},
        {0, 0, true, {356, 38, 311, 691}},  // 9 : 20 at 90 % of 768
    };
    for (const Case& c : cases) {
        auto app = Window(c.width, c.height, c.fit);
        EXPECT_EQ(app->CurrentWindowPlace(), c.place) << c.width << " x " << c.height;
        EXPECT_EQ(app->Display().Width(), c.place.Width);
        EXPECT_EQ(app->Display().Height(), c.place.Height);
    }
}

// A place kept by an earlier run is where the window opens, at once and fitted to its display, its
// drawing surface of that size from the start, and fullscreen if it was; one on no display leaves
// the first place, windowed.
TEST(DesktopWindowTest, AWindowOpensAtTheKeptPlaceWhenItLiesOnADisplay) {
    struct Case {
        WindowPlace kept;
        WindowPlace opened;
    };
    const Case cases[] = {
        {{40, 40, 450, 700}, {40, 40, 450, 700}},
        {{700, 50, 600, 900}, {424, 0, 600, 768}},     // fitted: moved left, shortened
        {{5000, 100, 400, 700}, {356, 38, 311, 691}},  // a display that is gone: 9 : 20 at 90 %
        {{100, -900, 400, 700}, {356, 38, 311, 691}},  // above every display
        {{40, 40, 450, 700, true}, {40, 40, 450, 700, true}},
        {{5000, 100, 400, 700, true}, {356, 38, 311, 691}},  // gone, and not fullscreen either
    };
    for (const Case& c : cases) {
        auto app = Window(0, 0, true, c.kept);
        EXPECT_EQ(app->CurrentWindowPlace(), c.opened) << c.kept.X;
        EXPECT_EQ(app->Fullscreen(), c.opened.Fullscreen) << c.kept.X;
        EXPECT_EQ(app->Display().Width(), c.opened.Width) << c.kept.X;
        EXPECT_EQ(app->Display().Height(), c.opened.Height) << c.kept.X;
    }
}

// Off-screen, a kept place is no use: there is no window to put there.
TEST(DesktopWindowTest, OffScreenThereIsNoWindowToPlace) {
    auto app = Window(200, 300, false, WindowPlace{0, 0, 400, 700, true}, true);
    EXPECT_FALSE(app->CurrentWindowPlace());
    EXPECT_FALSE(app->Fullscreen());
    EXPECT_EQ(app->Display().SafeArea(), (Rect{0.0f, 0.0f, 200.0f, 300.0f}));  // a whole phone screen
}

}  // namespace
}  // namespace tilewick::platform
