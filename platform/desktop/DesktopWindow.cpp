#include "platform/desktop/DesktopWindow.h"

#include <cmath>

#include "platform/sdl/WindowFit.h"

namespace tilewick::platform::DesktopWindow {

WindowPlace FirstPlace(const DisplayArea& display) {
    WindowPlace place;
    place.Height = static_cast<int>(std::lrint(static_cast<float>(display.Height) * FirstHeightShare));
    place.Width = static_cast<int>(std::lrint(static_cast<float>(place.Height) * FirstAspect));
    place.X = display.X + (display.Width - place.Width) / 2;
    place.Y = display.Y + (display.Height - place.Height) / 2;
    return WindowFit::FitInto(place, display);
}

}  // namespace tilewick::platform::DesktopWindow
