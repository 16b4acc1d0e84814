#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/App.h"
#include "platform/AppInfo.h"
#include "platform/AppOptions.h"
#include "platform/AudioDevice.h"
#include "platform/Services.h"

namespace tilewick::platform {

// The desktop's start-up, one for everything that runs the game's code on the desktop: the game, the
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

// An App on the SDL host with a desktop set installed for its whole run: the set is made once the
// window and renderer are up, before the App's own start-up hook, and removed after its shut-down
// hook, once the scene has gone.
// Threads: main thread only.
class DesktopApp {
public:
    // The window opened, but the services set could not be made.
    class ServicesError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Throws std::runtime_error when no window or renderer can be opened, ServicesError when the set
    // cannot be made, and what the App's own start-up hook throws.
    DesktopApp(AppOptions app, DesktopServicesOptions services);
    ~DesktopApp() = default;
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    platform::App& App() const { return *_app; }
    platform::Services& Services() const { return **_services; }

private:
    std::optional<InstalledServices> _services;
    // After the set, so that the App goes first: its shut-down hook removes the set.
    std::unique_ptr<platform::App> _app;
};

}  // namespace tilewick::platform
