#pragma once

#include <memory>

#include "platform/InstalledApp.h"
#include "platform/NetworkKind.h"
#include "platform/PackageInstaller.h"
#include "platform/PackageSource.h"
#include "platform/PhoneHaptics.h"

namespace tilewick::platform {

// What the game asks of the phone, task by task. docs/android.md maps each onto the Android API. The
// desktop answers "unsupported" for each (Unsupported); tests and the tool use a scripted stand-in
// (platform/testing/ScriptedPhone). Members are shared so that one object may serve several.
struct PhoneServices {
    std::shared_ptr<PhoneHaptics> Haptics;
    std::shared_ptr<PackageInstaller> Installer;
    std::shared_ptr<InstalledApp> App;
    std::shared_ptr<NetworkKind> Network;
    // Where releases are and how a package arrives: a phone's is the web client's download
    // (WebPackageSource), a page's its service worker.
    std::shared_ptr<PackageSource> Packages;

    // The desktop's: every service throws PhoneError(UnsupportedMessage), and the installer is not
    // Supported (the package source is the plain web download, which the updater then never asks).
    static PhoneServices Unsupported();
};

}  // namespace tilewick::platform
