#include "platform/sdl/KeyboardKeys.h"

#include <SDL.h>

namespace tilewick::platform {

SdlScreenPolicy::Key KeyboardMeaning(int32_t keyCode, uint16_t modifiers) {
    using Key = SdlScreenPolicy::Key;
    const bool alt = (modifiers & KMOD_ALT) != 0;
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool enter = keyCode == SDLK_RETURN || keyCode == SDLK_KP_ENTER;
    if (keyCode == SDLK_F11 || (alt && enter)) return Key::ToggleFullscreen;
    if (ctrl && (keyCode == SDLK_q || keyCode == SDLK_w)) return Key::Quit;
    if (keyCode == SDLK_ESCAPE) return Key::Back;
    return Key::None;
}

}  // namespace tilewick::platform
