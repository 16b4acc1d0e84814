#pragma once

#include <memory>

#include "platform/AppOptions.h"
#include "platform/Host.h"

namespace tilewick::web {

// The SDL host in a page, with what the page knows better than SDL: the density and the safe area
// (PageScreenOf: a phone's up to 9 : 16, the desktop window's when wider).
// Both are read again after the page was resized, turned or zoomed, so the game re-lays as for any
// layout change. Main thread only.
std::unique_ptr<platform::Host> CreatePageHost(const platform::AppOptions& options);

}  // namespace tilewick::web
