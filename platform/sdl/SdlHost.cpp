#include "platform/sdl/SdlHost.h"

namespace tilewick::platform {

std::unique_ptr<Host> CreateSdlHost(const AppOptions& options, TextureAtlas& atlas,
                                    std::shared_ptr<SdlScreenPolicy> policy) {
    if (options.Offscreen) return CreateSdlOffscreenHost(options, atlas, std::move(policy));
    return CreateSdlWindowHost(options, atlas, std::move(policy));
}

}  // namespace tilewick::platform
