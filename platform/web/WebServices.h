#pragma once

#include <memory>

#include "platform/Services.h"

namespace tilewick::web {

// The browser's set of services: warnings to the console, the page's clocks, sound through SDL's
// WebAudio output, preferences in the page's own IndexedDB database (PagePreferenceStorage), worker
// tasks on the main thread between frames (no threads here), no web requests or digest (the page
// itself is the update), and phone services that answer "unsupported", as the desktop's do.
std::unique_ptr<platform::Services> MakeWebServices();

}  // namespace tilewick::web
