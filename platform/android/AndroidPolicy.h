#pragma once

#include "platform/sdl/SdlScreenPolicy.h"

namespace tilewick::platform {

// A phone's screen on the SDL backend (SDL's Android project): the density the display reports, the
// whole screen as the safe area (SDL 2.26 reports no display cutout; docs/android.md says where the
// insets would come from), the back key (the hardware key or the back gesture, which SDL reports as
// AC_BACK) and Escape as Back, and a window that covers the display.
class AndroidPolicy final : public SdlScreenPolicy {
public:
    void Describe(int width, int height, Display& display) override;
    Key Meaning(int32_t keyCode, uint16_t modifiers) const override;
    WindowPlace FirstPlace(const DisplayArea& display, const AppOptions& options) const override;
};

}  // namespace tilewick::platform
