// The desktop game: a resizable window, first opened portrait to fit the screen and afterwards where
// the last run left it, played with the mouse (and touch where the system gives touches). It takes no
// command line.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "game/Bootstrap.h"
#include "platform/App.h"
#include "platform/AppInfo.h"
#include "platform/Services.h"
#include "platform/StoredWindowPlace.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlPreferencePath.h"

int main() {
    using namespace tilewick;
    // Without a display server to talk to, say so before any library tries one and complains itself.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr, "Tilewick: cannot open a window (no display found)\n");
        return 1;
    }
    std::unique_ptr<platform::Services> services;
    platform::AppOptions options;
    options.Title = "Tilewick";
    options.Resizable = true;
    options.FitToDisplay = true;
    options.OnStartup = [&services](platform::App& app) {
        // Sound on the default output; a machine without one plays silently.
        services = platform::Services::Desktop(std::make_unique<platform::SdlAudioDevice>(),
                                               platform::SdlPreferencePath(),
                                               platform::AppInfo::DesktopCacheFolder());
        platform::Services::Install(services.get());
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
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Tilewick: cannot open a window (%s)\n", e.what());
        return 1;
    }
    Bootstrap::Boot(*app);
    app->Run();
    return 0;
}
