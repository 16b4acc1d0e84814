#pragma once

#include "platform/Rect.h"

namespace tilewick::platform {

// The play area is at most half as wide as it is tall: a phone held upright. (At 9 : 16 the update
// pill under the tray would reach past the window's bottom edge and over the version label, since
// with the density unknown the stack fills the width.)
inline constexpr float PlayAspect = 1.0f / 2.0f;

// The phone-shaped play area of a screen of width x height pixels whose density is unknown (a
// desktop window, a page wider than a phone): the full height, centred, as wide as the screen but at
// most PlayAspect x its height (pixels, origin bottom-left; a tall screen keeps its whole width). The
// layout then scales with the screen as on a phone, and the background fills the rest.
Rect PlayArea(int width, int height);

}  // namespace tilewick::platform
