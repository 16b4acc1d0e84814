#include "platform/sdl/SdlHost.h"

namespace tilewick::platform {

std::unique_ptr<Host> CreateSdlHost(const AppOptions& options, std::shared_ptr<SdlScreenPolicy> policy) {
    if (options.Offscreen) return CreateSdlOffscreenHost(options, std::move(policy));
    return CreateSdlWindowHost(options, std::move(policy));
}

}  // namespace tilewick::platform
