#include "platform/web/WebPlatform.h"

#include <memory>

#include "platform/App.h"
#include "platform/sdl/SdlHost.h"
#include "platform/web/PagePolicy.h"
#include "platform/web/WebServices.h"

namespace tilewick::web {

platform::PlatformBundle WebPlatform() {
    platform::PlatformBundle bundle;
    bundle.MakeHost = [policy = std::make_shared<PagePolicy>()](const platform::AppOptions& options,
                                                                platform::TextureAtlas& atlas) {
        return platform::CreateSdlWindowHost(options, atlas, policy);
    };
    bundle.MakeServices = MakeWebServices;
    bundle.UnhandledBack = [](platform::App& app) { app.SetFullscreen(false); };
    return bundle;
}

}  // namespace tilewick::web
