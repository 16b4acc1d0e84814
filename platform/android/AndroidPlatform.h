#pragma once

#include <functional>
#include <memory>

#include "platform/PlatformBundle.h"
#include "platform/Services.h"

namespace tilewick::platform {

// The phone's bundle for an App: the SDL window host with the phone's policy (AndroidPolicy), the
// services set `makeServices` gives (the phone's own is made over JNI, docs/android.md; none: whoever
// runs the App installs one), and a Back that no behaviour takes leaves the app, as Android's back key
// does.
PlatformBundle AndroidPlatform(std::function<std::unique_ptr<Services>()> makeServices = {});

}  // namespace tilewick::platform
