#pragma once

#include <memory>

#include "platform/Services.h"

namespace tilewick::web {

// The browser's set of services: warnings to the console, the page's clocks, sound through SDL's
// WebAudio output, preferences in the page's own IndexedDB database (PagePreferenceStorage), worker
// tasks on the main thread between frames (no threads here), the browser's fetch for web requests,
// the engine's own SHA-256, and as the phone: vibration, the connection's kind, and updates through
// the page's release and its service worker (PageRelease, ServiceWorkerUpdate).
std::unique_ptr<platform::Services> MakeWebServices();

}  // namespace tilewick::web
