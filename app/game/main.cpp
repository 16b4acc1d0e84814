// The desktop game: a resizable window, first opened portrait to fit the screen and afterwards where
// the last run left it, played with the mouse (and touch where the system gives touches). It takes no
// command line.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "game/Bootstrap.h"
#include "game/WindowIcon.h"
#include "platform/App.h"
#include "platform/AppInfo.h"
#include "platform/Services.h"
#include "platform/StoredWindowPlace.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlPreferencePath.h"

namespace {

constexpr const char* OpenWindowStep = "open a window";

}  // namespace

int main() {
    using namespace tilewick;
    // Without a display server to talk to, say so before any library tries one and complains itself.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr, "Tilewick: cannot open a window (no display found)\n");
        return 1;
    }
    // What start-up is doing at each moment, so that a failure is reported by its real cause.
    const char* step = OpenWindowStep;
    std::unique_ptr<platform::Services> services;
    platform::AppOptions options;
    options.Title = "Tilewick";
    options.Resizable = true;
    options.FitToDisplay = true;
    options.OnStartup = [&services, &step](platform::App& app) {
        step = "set up its services";
        // Sound on the default output; a machine without one plays silently. Without a data folder
        // the game plays on and keeps its statistics and settings for this run only.
        std::string noFolder;
        const std::filesystem::path folder = platform::SdlPreferencePath(noFolder);
        services = platform::Services::Desktop(std::make_unique<platform::SdlAudioDevice>(), folder,
                                               platform::AppInfo::DesktopCacheFolder());
        platform::Services::Install(services.get());
        if (folder.empty()) {
            services->Logger->Warning("[Tilewick] No per-user data folder (" + noFolder +
                                      "): statistics and settings are not saved");
        }
        step = OpenWindowStep;
        // The window is still hidden: going back to last run's place shows no jump.
        if (const auto place = platform::StoredWindowPlace::Read(*services->Prefs))
            app.RestoreWindowPlace(*place);
    };
    options.OnShutdown = [&services](platform::App& app) {
        if (const auto place = app.CurrentWindowPlace()) {
            platform::StoredWindowPlace::Write(*services->Prefs, *place);
            services->Prefs->Flush();
        }
        platform::Services::Install(nullptr);
        services.reset();
    };

    std::unique_ptr<platform::App> app;
    try {
        app = std::make_unique<platform::App>(options);
        step = "start the game";
        app->SetWindowIcon(WindowIcon::Make());
        Bootstrap::Boot(*app);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Tilewick: cannot %s (%s)\n", step, e.what());
        return 1;
    }
    app->Run();
    return 0;
}
