#pragma once

#include <cstdint>

namespace tilewick::platform {

// What the phone knows of the installed app.
// Threads: main thread.
class InstalledApp {
public:
    virtual ~InstalledApp() = default;
    // The installed package's version code. Throws PhoneError when it cannot be read.
    virtual int32_t VersionCode() = 0;
};

}  // namespace tilewick::platform
