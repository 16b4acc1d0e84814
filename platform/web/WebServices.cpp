#include "platform/web/WebServices.h"

#include <emscripten/console.h>

#include <string>

#include "platform/PhoneServices.h"
#include "platform/Sha256FileDigest.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/web/PageHaptics.h"
#include "platform/web/PageNetwork.h"
#include "platform/web/PagePreferenceStorage.h"
#include "platform/web/PageRelease.h"
#include "platform/web/PageRequests.h"
#include "platform/web/PageWebClient.h"
#include "platform/web/ServiceWorkerUpdate.h"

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
    // The page's release names the game (one compiled game may be released under several names).
    services->Info = std::make_unique<platform::AppInfo>(
        CacheFolder, PageRelease::VersionName().value_or(std::string(platform::AppInfo::BuildVersionName())));
    // The store's one warning goes to whichever log the set holds when it is raised.
    services->Prefs = std::make_unique<platform::Preferences>(
        MakePagePreferenceStorage(), [set = services.get()](std::string_view message) {
            if (set->Logger) set->Logger->Warning(message);
        });
    // Opened once, at the boot's reset with the page's buffer size.
    services->Audio = std::make_unique<platform::AudioOutput>(std::make_unique<platform::SdlAudioDevice>(),
                                                              platform::AudioConfiguration{},
                                                              platform::AudioOutput::OpenAt::FirstReset);
    services->Digests = std::make_unique<platform::Sha256FileDigest>();
    services->Workers = std::make_unique<platform::WorkerPool>(platform::WorkerPool::Mode::MainThread);
    // The page's fetches and its service worker's builds, refreshed together once per frame.
    const auto requests = std::make_shared<PageRequests>();
    services->Web = std::make_unique<PageWebClient>(requests);
    services->Phone = platform::PhoneServices::Unsupported();
    services->Phone.Haptics = std::make_shared<PageHaptics>();
    services->Phone.Network = std::make_shared<PageNetwork>();
    // Updates: the page's release, and its service worker as the installer and the way builds arrive.
    services->Phone.App = std::make_shared<PageRelease>();
    const auto update = std::make_shared<ServiceWorkerUpdate>(requests);
    services->Phone.Installer = update;
    services->Phone.Packages = update;
    return services;
}

}  // namespace tilewick::web
