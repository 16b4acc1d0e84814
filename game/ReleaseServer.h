#pragma once

#include <cstdint>
#include <string>

namespace tilewick {

// Where the updater looks for releases and how long it waits. The game uses the build's address and
// the standard time-outs (Updater::DefaultServer); the tool and the tests point it elsewhere.
struct ReleaseServer {
    // An http(s) URL ending in "/": "version.json" lies directly under it and relative package
    // paths are appended to it as they are.
    std::string BaseUrl;
    // Bounds of the whole request, in seconds.
    double CheckTimeoutSeconds = 0.0;
    double DownloadTimeoutSeconds = 0.0;
    // The most bytes a package download takes, whatever the release record announces.
    uint64_t MaxPackageBytes = uint64_t{256} << 20;
};

}  // namespace tilewick
