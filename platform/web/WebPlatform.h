#pragma once

#include "platform/PlatformBundle.h"

namespace tilewick::web {

// The browser's bundle for an App: the SDL window host on the page's canvas with the page's policy
// (PagePolicy), the page's services set (MakeWebServices), and a Back that no behaviour takes leaves
// the page's fullscreen, as on the desktop (a page cannot close its tab).
platform::PlatformBundle WebPlatform();

}  // namespace tilewick::web
