#include "platform/android/AndroidPolicy.h"

#include <SDL.h>

namespace tilewick::platform {

void AndroidPolicy::Describe(int width, int height, Display& display) {
    display.SetSafeArea({0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)});
    // The display's own density; one that cannot say leaves it unknown (the layout then scales to the
    // screen).
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0) dpi = 0.0f;
    display.SetDpi(dpi);
}

SdlScreenPolicy::Key AndroidPolicy::Meaning(int32_t keyCode, uint16_t) const {
    return keyCode == SDLK_AC_BACK || keyCode == SDLK_ESCAPE ? Key::Back : Key::None;
}

WindowPlace AndroidPolicy::FirstPlace(const DisplayArea& display, const AppOptions&) const {
    WindowPlace place;
    place.X = display.X;
    place.Y = display.Y;
    place.Width = display.Width;
    place.Height = display.Height;
    return place;
}

}  // namespace tilewick::platform
