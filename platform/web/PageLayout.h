#pragma once

#include "platform/Rect.h"

namespace tilewick::web {

// The page's safe-area insets in CSS pixels, as env(safe-area-inset-*) gives them.
struct PageInsets {
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    double Left = 0;
};

// What the game is told about its screen in a page.
struct PageScreen {
    platform::Rect Safe;  // screen pixels, origin bottom-left
    float Dpi = 0;
};

// The screen of a canvas of pixelWidth x pixelHeight drawn at devicePixelRatio: the safe area is the
// canvas less the insets (insets that leave nothing count as none). Up to 9 : 16 wide it is a phone's
// screen: one CSS pixel is one dp, so the density is 160 x devicePixelRatio, as an Android phone of
// that ratio reports. Wider (a phone turned sideways, a desktop browser) it is the desktop window's:
// the phone-shaped play area within the safe area (PlayArea) and the density unknown
// (0), so the layout scales to that area instead of laying a phone's dp sizes into a narrow strip.
PageScreen PageScreenOf(int pixelWidth, int pixelHeight, const PageInsets& insets, double devicePixelRatio);

}  // namespace tilewick::web
