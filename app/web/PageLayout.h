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
// devicePixelRatio: the insets taken off, then, on a screen wider than 9 : 16 (a phone turned
// sideways, a desktop browser), the centred full-height part that is 9 : 16, as the desktop window
// shows. Insets that leave nothing give the whole canvas.
platform::Rect PageSafeArea(int pixelWidth, int pixelHeight, const PageInsets& insets, double devicePixelRatio);

}  // namespace tilewick::web
