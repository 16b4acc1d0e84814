#pragma once

#include <optional>
#include <span>
#include <utility>

#include "platform/Rect.h"

namespace tilewick::platform {

// The widths of the frame a window manager draws around a window's client area (title bar on top),
// in the desktop's points; all 0 where no window manager decorates the window.
struct FrameBorders {
    int Top = 0;
    int Left = 0;
    int Bottom = 0;
    int Right = 0;

    friend bool operator==(const FrameBorders&, const FrameBorders&) = default;
};

// A window's place on the desktop, in the desktop's points (origin top-left of the virtual screen,
// y down, as window systems count): the top-left corner of its frame (where a window manager puts a
// new window), the size of its client area, the frame's borders around it, and whether it is
// fullscreen. The client area lies at X + Borders.Left, Y + Borders.Top. Out of fullscreen this is the
// window; in fullscreen, the place it returns to.
struct WindowPlace {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool Fullscreen = false;
    FrameBorders Borders = {};

    // The frame's outer size.
    int FrameWidth() const { return Width + Borders.Left + Borders.Right; }
    int FrameHeight() const { return Height + Borders.Top + Borders.Bottom; }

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
// The smallest client area a window of these borders may be resized to on `display`: MinWidth x
// MinHeight, or less where the display's usable area cannot hold that with the frame.
std::pair<int, int> MinimumSize(const DisplayArea& display, const FrameBorders& borders);
// `place` made to fit `display`, frame and all: no larger than it (nor smaller than the minimum size),
// then moved the least distance that puts the whole frame inside.
WindowPlace FitInto(WindowPlace place, const DisplayArea& display);
// The display a stored place lies on: the one holding the middle of its frame's top edge (where the
// title bar is grabbed); none when that point is on no display, so the place is not restored.
std::optional<DisplayArea> DisplayHolding(const WindowPlace& place, std::span<const DisplayArea> displays);

}  // namespace DesktopWindow
}  // namespace tilewick::platform
