// The desktop game: a resizable window, first opened portrait to fit the screen and afterwards where
// the last run left it, played with the mouse (and touch where the system gives touches). It takes no
// command line.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "game/Bootstrap.h"
#include "game/WindowIcon.h"
#include "platform/desktop/DesktopStartup.h"
#include "platform/desktop/StoredWindowPlace.h"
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
    // Sound on the default output; a machine without one plays silently. Without a data folder the
    // game plays on and keeps its statistics and settings for this run only.
    std::string noFolder;
    platform::DesktopServicesOptions services;
    services.PreferencesFolder = platform::SdlPreferencePath(noFolder);
    services.MakeAudioDevice = platform::SdlDefaultAudioDevice;

    platform::AppOptions options;
    options.Title = "Tilewick";
    options.Resizable = true;
    options.FitToDisplay = true;
    // Last run's place, read before the window opens so that it opens there at once.
    if (!services.PreferencesFolder->empty())
        options.Place = platform::StoredWindowPlace::Read(platform::Preferences(*services.PreferencesFolder));
    options.OnStartup = [&services, &noFolder](platform::App&) {
        platform::Services& set = platform::Services::Current();
        if (services.PreferencesFolder->empty()) {
            set.Logger->Warning("[Tilewick] No per-user data folder (" + noFolder +
                                "): statistics and settings are not saved");
        }
    };
    options.OnShutdown = [](platform::App& app) {
        platform::Services& set = platform::Services::Current();
        if (const auto place = app.CurrentWindowPlace()) {
            platform::StoredWindowPlace::Write(*set.Prefs, *place);
            set.Prefs->Flush();
        }
    };

    // What start-up is doing at each moment, so that a failure is reported by its real cause.
    const char* step = OpenWindowStep;
    std::unique_ptr<platform::App> game;
    try {
        game = std::make_unique<platform::App>(platform::DesktopPlatform(services), options);
        step = "start the game";
        game->SetWindowIcon(WindowIcon::Make());
        Bootstrap::Boot(*game);
    } catch (const platform::App::ServicesError& e) {
        std::fprintf(stderr, "Tilewick: cannot set up its services (%s)\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Tilewick: cannot %s (%s)\n", step, e.what());
        return 1;
    }
    game->Run();
    return 0;
}
