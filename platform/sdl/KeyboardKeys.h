#pragma once

#include <cstdint>

#include "platform/sdl/SdlScreenPolicy.h"

namespace tilewick::platform {

// The keys of a machine with a keyboard (a desktop, a browser on one): F11 and Alt+Enter toggle
// fullscreen, Ctrl+Q and Ctrl+W quit, Escape is the back key.
SdlScreenPolicy::Key KeyboardMeaning(int32_t keyCode, uint16_t modifiers);

}  // namespace tilewick::platform
