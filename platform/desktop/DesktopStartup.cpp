#include "platform/desktop/DesktopStartup.h"

#include "platform/App.h"
#include "platform/FileDigest.h"
#include "platform/MemoryPreferenceStorage.h"
#include "platform/UnavailableWebClient.h"
#include "platform/desktop/DesktopPolicy.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlHost.h"

namespace tilewick::platform {
namespace {

std::unique_ptr<Preferences> Store(const std::optional<std::filesystem::path>& folder, Services& set) {
    // The store's one warning goes to whichever log the set holds when it is raised.
    auto warn = [&set](std::string_view message) { set.Logger->Warning(message); };
    if (!folder) return std::make_unique<Preferences>(std::make_unique<MemoryPreferenceStorage>(), warn);
    return std::make_unique<Preferences>(*folder, warn);
}

}  // namespace

std::unique_ptr<AudioDevice> SdlDefaultAudioDevice() {
    return std::make_unique<SdlAudioDevice>();
}

std::unique_ptr<Services> MakeDesktopServices(const DesktopServicesOptions& options) {
    auto services = std::make_unique<Services>();
    services->Logger = std::make_unique<Log>();
    services->Clocks = std::make_unique<Clock>();
    services->Random = std::make_unique<RandomSource>();
    services->Info = std::make_unique<AppInfo>(options.CacheFolder);
    services->Prefs = Store(options.PreferencesFolder, *services);
    // Opened by the output's first Reset (the boot's, with its buffer size), so the device opens once.
    services->Audio =
        std::make_unique<AudioOutput>(options.MakeAudioDevice ? options.MakeAudioDevice() : nullptr,
                                      AudioConfiguration{}, AudioOutput::OpenAt::FirstReset);
    services->Digests = std::make_unique<UnavailableFileDigest>();
    services->Workers = std::make_unique<WorkerPool>();
    services->Web = std::make_unique<UnavailableWebClient>();
    services->Phone = PhoneServices::Unsupported();
    return services;
}

InstalledServices::InstalledServices(const DesktopServicesOptions& options)
    : _services(MakeDesktopServices(options)) {
    Services::Install(_services.get());
}

InstalledServices::~InstalledServices() {
    Services::Install(nullptr);
}

PlatformBundle DesktopPlatform(std::optional<DesktopServicesOptions> services) {
    PlatformBundle bundle;
    bundle.MakeHost = [policy = std::make_shared<DesktopPolicy>()](const AppOptions& options,
                                                                   TextureAtlas& atlas) {
        return CreateSdlHost(options, atlas, policy);
    };
    if (services) bundle.MakeServices = [options = *services] { return MakeDesktopServices(options); };
    bundle.UnhandledBack = [](App& app) { app.SetFullscreen(false); };
    return bundle;
}

}  // namespace tilewick::platform
