#include "platform/web/PagePolicy.h"

#include "platform/sdl/KeyboardKeys.h"
#include "platform/sdl/WindowFit.h"
#include "platform/web/PageLayout.h"

namespace tilewick::web {

void PagePolicy::Describe(int width, int height, platform::Display& display) {
    if (PageChanged() || !_page) _page = ReadPage();
    const PageScreen screen = PageScreenOf(width, height, _page->Insets, _page->DevicePixelRatio);
    display.SetDpi(screen.Dpi);
    display.SetSafeArea(screen.Safe);
}

platform::SdlScreenPolicy::Key PagePolicy::Meaning(int32_t keyCode, uint16_t modifiers) const {
    return platform::KeyboardMeaning(keyCode, modifiers);
}

platform::WindowPlace PagePolicy::FirstPlace(const platform::DisplayArea& display,
                                             const platform::AppOptions& options) const {
    return platform::WindowFit::Centred(display, options.Width, options.Height);
}

}  // namespace tilewick::web
