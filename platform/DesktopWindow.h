#pragma once

#include <optional>
#include <span>

#include "platform/Rect.h"

namespace tilewick::platform {

// A window's place on the desktop: its client area in the desktop's points (origin top-left of the
// virtual screen, y down, as window systems count) and whether it is fullscreen. Out of fullscreen,
// X, Y, Width and Height are the window; in fullscreen, the place it returns to.
struct WindowPlace {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool Fullscreen = false;

    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// A display's usable area (without panels and docks), in the same points as WindowPlace.
struct DisplayArea {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// The geometry of the desktop's window: where it opens, where a stored place may go back to, and the
// phone-shaped play area inside it. Plain functions, no window system.
namespace DesktopWindow {

// Smallest window in points: every text of the layout stays legible above it.
inline constexpr int MinWidth = 270;
inline constexpr int MinHeight = 480;
// The play area is at most half as wide as it is tall: a phone held upright. (At 9 : 16 the update
// pill under the tray would reach past the window's bottom edge and over the version label, since
// with the density unknown the stack fills the width.)
inline constexpr float PlayAspect = 1.0f / 2.0f;
// The first window: portrait 9 : 20 at 90 % of its display's usable height.
inline constexpr float FirstAspect = 9.0f / 20.0f;
inline constexpr float FirstHeightShare = 0.9f;

// The safe area the desktop reports for a window of width x height pixels: the full height, centred,
// as wide as the window but at most PlayAspect x its height (pixels, origin bottom-left; a tall
// window keeps its whole width). The layout
// then scales with the window as on a phone, and the background fills the rest.
Rect PlayArea(int width, int height);

// The first window's place on `display`, centred in it.
WindowPlace FirstPlace(const DisplayArea& display);
// `place` made to fit `display`: no larger than it (nor smaller than the minimum, where the display
// allows), then moved the least distance that puts it wholly inside.
WindowPlace FitInto(WindowPlace place, const DisplayArea& display);
// The display a stored place lies on: the one holding the middle of its top edge (where the title bar
// is grabbed); none when that point is on no display, so the place is not restored.
std::optional<DisplayArea> DisplayHolding(const WindowPlace& place, std::span<const DisplayArea> displays);

}  // namespace DesktopWindow
}  // namespace tilewick::platform
