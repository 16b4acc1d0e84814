#include "platform/web/WebServices.h"

#include <emscripten/console.h>

#include <string>

#include "platform/FileDigest.h"
#include "platform/PhoneServices.h"
#include "platform/UnavailableWebClient.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/web/PageHaptics.h"
#include "platform/web/PageNetwork.h"
#include "platform/web/PagePreferenceStorage.h"

namespace tilewick::web {
namespace {
// The app's temporary cache is in emscripten's file system in memory: it ends with the visit.
constexpr const char* CacheFolder = "/tmp/tilewick";
}  // namespace

std::unique_ptr<platform::Services> MakeWebServices() {
    auto services = std::make_unique<platform::Services>();
    // Warnings are the console's warnings (stderr would show them as errors).
    services->Logger = std::make_unique<platform::Log>(
        [](std::string_view message) { emscripten_console_warn(std::string(message).c_str()); });
    services->Clocks = std::make_unique<platform::Clock>();
    services->Random = std::make_unique<platform::RandomSource>();
    services->Info = std::make_unique<platform::AppInfo>(CacheFolder);
    // The store's one warning goes to whichever log the set holds when it is raised.
    services->Prefs = std::make_unique<platform::Preferences>(
        MakePagePreferenceStorage(), [set = services.get()](std::string_view message) {
            if (set->Logger) set->Logger->Warning(message);
        });
    // Opened once, at the boot's reset with the page's buffer size.
    services->Audio = std::make_unique<platform::AudioOutput>(std::make_unique<platform::SdlAudioDevice>(),
                                                              platform::AudioConfiguration{},
                                                              platform::AudioOutput::OpenAt::FirstReset);
    services->Digests = std::make_unique<platform::UnavailableFileDigest>();
    services->Workers = std::make_unique<platform::WorkerPool>(platform::WorkerPool::Mode::MainThread);
    services->Web = std::make_unique<platform::UnavailableWebClient>();
    services->Phone = platform::PhoneServices::Unsupported();
    services->Phone.Haptics = std::make_shared<PageHaptics>();
    services->Phone.Network = std::make_shared<PageNetwork>();
    return services;
}

}  // namespace tilewick::web
