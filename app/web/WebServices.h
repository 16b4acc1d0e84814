#pragma once

#include <memory>

#include "platform/Services.h"

namespace tilewick::web {

// The browser's set of services: warnings to the console, the page's clocks, sound through SDL's
// WebAudio output, preferences in SDL's preference folder (kept in IndexedDB by the page), worker
// tasks on the main thread between frames (no threads here), reachability from navigator.onLine and
// no web requests or digest (the page itself is the update), and the desktop's Android bridge.
std::unique_ptr<platform::Services> MakeWebServices();

}  // namespace tilewick::web
