#pragma once

#include <optional>

#include "platform/sdl/SdlScreenPolicy.h"
#include "platform/web/Page.h"

namespace tilewick::web {

// A page's screen on the SDL backend, with what the page knows better than SDL: the density and the
// safe area (PageScreenOf: a phone's up to 9 : 16, the desktop window's when wider), read again after
// the page was resized, turned or zoomed, so the game re-lays as for any layout change. The keyboard's
// keys (a browser on a machine with one); the canvas opens at the size the options give. Main thread
// only.
class PagePolicy final : public platform::SdlScreenPolicy {
public:
    void Describe(int width, int height, platform::Display& display) override;
    Key Meaning(int32_t keyCode, uint16_t modifiers) const override;
    platform::WindowPlace FirstPlace(const platform::DisplayArea& display,
                                     const platform::AppOptions& options) const override;

private:
    std::optional<PageView> _page;
};

}  // namespace tilewick::web
