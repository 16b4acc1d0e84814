#include "platform/android/AndroidPlatform.h"

#include "platform/App.h"
#include "platform/android/AndroidPolicy.h"
#include "platform/sdl/SdlHost.h"

namespace tilewick::platform {

PlatformBundle AndroidPlatform(std::function<std::unique_ptr<Services>()> makeServices) {
    PlatformBundle bundle;
    bundle.MakeHost = [policy = std::make_shared<AndroidPolicy>()](const AppOptions& options,
                                                                   TextureAtlas& atlas) {
        return CreateSdlHost(options, atlas, policy);
    };
    bundle.MakeServices = std::move(makeServices);
    bundle.UnhandledBack = [](App& app) { app.Quit(); };
    return bundle;
}

}  // namespace tilewick::platform
