#pragma once

#include <optional>
#include <string>

namespace tilewick::platform {

// The app's installer component: installs a downloaded package of the app over the running one.
// Every call but Supported may throw PhoneError.
// Threads: main thread.
class PackageInstaller {
public:
    virtual ~PackageInstaller() = default;
    // False where there is no installer at all (the desktop): nothing else is then worth asking.
    virtual bool Supported() const = 0;
    // Whether the user allows this app to install packages.
    virtual bool CanInstall() = 0;
    // Starts installing the package file at `packagePath`; the outcome shows in Status.
    virtual void Install(const std::string& packagePath) = 0;
    // Opens the system screen where the user allows this app to install packages.
    virtual void OpenInstallSettings() = 0;
    // The installer's last report ("failed: …" for a failed install); none before it has one.
    virtual std::optional<std::string> Status() = 0;
};

}  // namespace tilewick::platform
