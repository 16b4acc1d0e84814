#pragma once

#include <functional>
#include <memory>

#include "platform/AppOptions.h"

namespace tilewick::platform {

class App;
class Services;

// What a platform (desktop, web, a phone) hands the App, one bundle each: how to open its screen (a
// host with the platform's own display and key policy), the services set the game reaches while the
// App runs, and what a Back that no behaviour takes does.
struct PlatformBundle {
    // Opens the screen; required. Throws std::runtime_error when no screen can be opened.
    HostFactory MakeHost;
    // Makes the services set, once the screen is up; the App installs it for its whole run and
    // removes it after the scene has gone. None: whoever runs the App installs a set of its own.
    std::function<std::unique_ptr<Services>()> MakeServices;
    // A Back that no behaviour took (the desktop leaves fullscreen, a phone leaves the app); none:
    // nothing happens.
    std::function<void(App&)> UnhandledBack;
};

}  // namespace tilewick::platform
