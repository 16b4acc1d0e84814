#include "platform/desktop/DesktopPolicy.h"

#include "platform/PlayArea.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/sdl/KeyboardKeys.h"
#include "platform/sdl/WindowFit.h"

namespace tilewick::platform {

void DesktopPolicy::Describe(int width, int height, Display& display) {
    display.SetSafeArea(PlayArea(width, height));
    // The desktop cannot say how large a pixel is; the layout scales with the window instead.
    display.SetDpi(0.0f);
}

SdlScreenPolicy::Key DesktopPolicy::Meaning(int32_t keyCode, uint16_t modifiers) const {
    return KeyboardMeaning(keyCode, modifiers);
}

WindowPlace DesktopPolicy::FirstPlace(const DisplayArea& display, const AppOptions& options) const {
    if (options.FitToDisplay) return DesktopWindow::FirstPlace(display);
    return WindowFit::Centred(display, options.Width, options.Height);
}

}  // namespace tilewick::platform
