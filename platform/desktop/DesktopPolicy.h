#pragma once

#include "platform/sdl/SdlScreenPolicy.h"

namespace tilewick::platform {

// The desktop's screen on the SDL backend. The density is unknown (0) and the safe area is the
// window's phone-shaped play area (PlayArea), so the layout scales with the window as on a phone and
// the background fills the rest; the keyboard's keys (KeyboardMeaning); the first window portrait
// 9 : 20 at 90 % of the display's usable height when the App's options ask to fit the display, else
// their size, centred.
class DesktopPolicy final : public SdlScreenPolicy {
public:
    void Describe(int width, int height, Display& display) override;
    Key Meaning(int32_t keyCode, uint16_t modifiers) const override;
    WindowPlace FirstPlace(const DisplayArea& display, const AppOptions& options) const override;
};

}  // namespace tilewick::platform
