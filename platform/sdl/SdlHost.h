#pragma once

#include <memory>

#include "platform/AppOptions.h"
#include "platform/Host.h"

namespace tilewick::platform {

// The SDL2 host: a window (or an off-screen target under SDL's "offscreen" driver, with the software
// renderer over an ARGB8888 surface when no accelerated renderer opens), its renderer, the event pump
// and SDL2_ttf text. Touch-to-mouse and mouse-to-touch emulation are switched off, and emulated events
// that still arrive are dropped. Throws std::runtime_error when SDL, the window or the renderer fails.
std::unique_ptr<Host> CreateSdlHost(const AppOptions& options);

}  // namespace tilewick::platform
