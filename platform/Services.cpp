#include "platform/Services.h"

#include "platform/DesktopAndroidBridge.h"
#include "platform/UnavailableWebClient.h"

#include <cassert>

namespace tilewick::platform {
namespace {

Services* installed = nullptr;

}  // namespace

std::unique_ptr<Services> Services::Desktop(std::unique_ptr<AudioDevice> audioDevice,
                                            const std::filesystem::path& preferencesFolder,
                                            const std::filesystem::path& cacheFolder) {
    auto services = std::make_unique<Services>();
    services->Logger = std::make_unique<platform::Log>();
    services->Clocks = std::make_unique<platform::Clock>();
    services->Random = std::make_unique<platform::RandomSource>();
    services->Info = std::make_unique<platform::AppInfo>(cacheFolder);
    // The store's one warning goes to whichever log the set holds when it is raised.
    services->Prefs = std::make_unique<platform::Preferences>(
        preferencesFolder, [set = services.get()](std::string_view message) {
            if (set->Logger) set->Logger->Warning(message);
        });
    services->Audio = std::make_unique<platform::AudioOutput>(std::move(audioDevice), AudioConfiguration{},
                                                              AudioOutput::OpenAt::FirstReset);
    services->Digests = std::make_unique<platform::UnavailableFileDigest>();
    services->Workers = std::make_unique<platform::WorkerPool>();
    services->Network = std::make_unique<platform::FixedReachability>(NetworkReachability::None);
    services->Web = std::make_unique<platform::UnavailableWebClient>();
    services->Android = std::make_unique<DesktopAndroidBridge>();
    return services;
}

void Services::Install(Services* services) {
    installed = services;
}

Services& Services::Current() {
    assert(installed != nullptr && "no platform::Services installed");
    return *installed;
}

bool Services::Installed() {
    return installed != nullptr;
}

void Services::BeginFrame() {
    if (Web) Web->Update();
}

}  // namespace tilewick::platform
