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

// One CSS pixel is one dp: the density an Android phone of the same pixel ratio reports.
float PageDpi(double devicePixelRatio);

// The safe area in screen pixels (origin bottom-left) of a canvas of pixelWidth x pixelHeight drawn at
// devicePixelRatio: the insets taken off, then, when that is wider than 9 : 16 (a phone turned
// sideways, a desktop browser), the desktop window's phone-shaped play area within it
// (DesktopWindow::PlayArea). Insets that leave nothing count as none.
platform::Rect PageSafeArea(int pixelWidth, int pixelHeight, const PageInsets& insets,
                            double devicePixelRatio);

}  // namespace tilewick::web
