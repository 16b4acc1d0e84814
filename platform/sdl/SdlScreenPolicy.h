#pragma once

#include <cstdint>

#include "platform/AppOptions.h"
#include "platform/Display.h"
#include "platform/WindowPlace.h"

namespace tilewick::platform {

// What a platform decides about its screen when it runs on the SDL backend: the density and the safe
// area it reports for the window, what its keys mean, and where its window first opens. The desktop,
// the page and the phone each have their own; the hosts of platform/sdl/ ask it and decide nothing of
// the kind themselves. Main thread only.
class SdlScreenPolicy {
public:
    // What a key press stands for.
    enum class Key { None, Back, Quit, ToggleFullscreen };

    virtual ~SdlScreenPolicy() = default;
    // Fills the density and the safe area of a window drawing width x height pixels (the display's
    // size is set already).
    virtual void Describe(int width, int height, Display& display) = 0;
    // The meaning of a key pressed: SDL's key code and modifier state.
    virtual Key Meaning(int32_t keyCode, uint16_t modifiers) const = 0;
    // Where a window opens on `display` (its usable area) when no place of an earlier run is kept.
    virtual WindowPlace FirstPlace(const DisplayArea& display, const AppOptions& options) const = 0;
};

}  // namespace tilewick::platform
