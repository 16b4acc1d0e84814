#pragma once

#include <optional>
#include <span>
#include <utility>

#include "platform/WindowPlace.h"

namespace tilewick::platform {

// Where a window may go on the displays there are: kept inside a display's usable area, frame and
// all, and never smaller than the layout can show. Plain functions, no window system.
namespace WindowFit {

// Smallest window in points: every text of the layout stays legible above it.
inline constexpr int MinWidth = 270;
inline constexpr int MinHeight = 480;

// The smallest client area a window of these borders may be resized to on `display`: MinWidth x
// MinHeight, or less where the display's usable area cannot hold that with the frame.
std::pair<int, int> MinimumSize(const DisplayArea& display, const FrameBorders& borders);
// `place` made to fit `display`, frame and all: no larger than it (nor smaller than the minimum size),
// then moved the least distance that puts the whole frame inside.
WindowPlace FitInto(WindowPlace place, const DisplayArea& display);
// A window of width x height (at least one point each way) centred on `display`, fitted to it.
WindowPlace Centred(const DisplayArea& display, int width, int height);
// The display a stored place lies on: the one holding the middle of its frame's top edge (where the
// title bar is grabbed); none when that point is on no display, so the place is not restored.
std::optional<DisplayArea> DisplayHolding(const WindowPlace& place, std::span<const DisplayArea> displays);

}  // namespace WindowFit
}  // namespace tilewick::platform
