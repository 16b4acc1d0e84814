#pragma once

#include <memory>

#include "platform/AppOptions.h"
#include "platform/Host.h"
#include "platform/TextureAtlas.h"
#include "platform/sdl/SdlScreenPolicy.h"

namespace tilewick::platform {

// The SDL2 hosts every platform opens its screen with; what the display reports and what the keys
// mean follow the platform's `policy`, and text goes into `atlas`, which outlives the host. Each throws
// std::runtime_error when SDL, the window or the renderer fails.

// A window, placed where the policy or options.Place says and kept inside its display.
std::unique_ptr<Host> CreateSdlWindowHost(const AppOptions& options, TextureAtlas& atlas,
                                          std::shared_ptr<SdlScreenPolicy> policy);
// An off-screen target of options.Width x options.Height pixels (SDL's "offscreen" driver unless
// SDL_VIDEODRIVER says otherwise), with the software renderer over an ARGB8888 surface when no
// accelerated renderer opens.
std::unique_ptr<Host> CreateSdlOffscreenHost(const AppOptions& options, TextureAtlas& atlas,
                                             std::shared_ptr<SdlScreenPolicy> policy);
// The off-screen host when options.Offscreen, else the window host.
std::unique_ptr<Host> CreateSdlHost(const AppOptions& options, TextureAtlas& atlas,
                                    std::shared_ptr<SdlScreenPolicy> policy);

}  // namespace tilewick::platform
