#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/App.h"
#include "platform/AppInfo.h"
#include "platform/AudioDevice.h"
#include "platform/PlatformBundle.h"
#include "platform/Services.h"

namespace tilewick::platform {

// The desktop platform, one for everything that runs the game's code on the desktop: the game, the
// tool's commands, the test harnesses and the benchmarks.

// What differs between the desktop's services sets.
struct DesktopServicesOptions {
    // Where the preferences are kept; none: in memory, for this run only. An empty folder stands for
    // a data folder that could not be found: kept in memory, and flushes fail (Preferences).
    std::optional<std::filesystem::path> PreferencesFolder;
    // The app's temporary cache folder, created when first used.
    std::filesystem::path CacheFolder = AppInfo::DesktopCacheFolder();
    // Makes the device the sound goes to (the game's: SdlDefaultAudioDevice); none: silent.
    std::function<std::unique_ptr<AudioDevice>()> MakeAudioDevice;
};

// SDL's default output; a machine without one plays silently.
std::unique_ptr<AudioDevice> SdlDefaultAudioDevice();

// The desktop's complete set: warnings to stderr (the preferences' too), system clocks, the general
// random source, audio at 48000 Hz, phone services that answer "unsupported" for each
// (PhoneServices::Unsupported), and no network (the web client that makes no requests, no file digest);
// net::UseNetwork gives it the real ones.
std::unique_ptr<Services> MakeDesktopServices(const DesktopServicesOptions& options);

// A desktop set installed for the object's life (the tool's commands without a window, tests).
// Members may be replaced while it is installed.
class InstalledServices {
public:
    explicit InstalledServices(const DesktopServicesOptions& options = {});
    ~InstalledServices();
    InstalledServices(const InstalledServices&) = delete;
    InstalledServices& operator=(const InstalledServices&) = delete;

    Services& operator*() const { return *_services; }
    Services* operator->() const { return _services.get(); }

private:
    std::unique_ptr<Services> _services;
};

// The desktop's bundle for an App: the SDL host with the desktop's policy (DesktopPolicy; a window,
// or an off-screen target when the App's options say so), the desktop's services set made from
// `services` (none: whoever runs the App installs a set of its own), and a Back that no behaviour
// takes leaves fullscreen.
PlatformBundle DesktopPlatform(std::optional<DesktopServicesOptions> services = std::nullopt);

}  // namespace tilewick::platform
