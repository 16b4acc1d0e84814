#pragma once

#include <optional>

#include "platform/Preferences.h"
#include "platform/desktop/DesktopWindow.h"

namespace tilewick::platform {

// The desktop window's place kept in the preferences store between runs, under keys of the desktop's
// own ("tilewick.desktop.window.*"), beside the game's. Main thread only.
namespace StoredWindowPlace {

// The place kept by an earlier run; none when no complete place is kept or its size is not positive.
std::optional<WindowPlace> Read(const Preferences& preferences);
// Keeps `place` in the store (in memory: the caller flushes).
void Write(Preferences& preferences, const WindowPlace& place);

}  // namespace StoredWindowPlace
}  // namespace tilewick::platform
