#pragma once

#include "platform/WindowPlace.h"

namespace tilewick::platform {

// Where the desktop's window first opens. Plain functions, no window system.
namespace DesktopWindow {

// The first window: portrait 9 : 20 at 90 % of its display's usable height.
inline constexpr float FirstAspect = 9.0f / 20.0f;
inline constexpr float FirstHeightShare = 0.9f;

// The first window's place on `display`, centred in it and fitted to it.
WindowPlace FirstPlace(const DisplayArea& display);

}  // namespace DesktopWindow
}  // namespace tilewick::platform
