#pragma once

#include "platform/WebRequest.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tilewick::platform {

// How the app's releases reach it: where the release server is, when the platform knows better than
// the build, and how a release's package is fetched into a file. On a phone a package is one file on
// the server (WebPackageSource: the web client's download); a page fetches its next build through its
// service worker instead.
// Threads: main thread.
class PackageSource {
public:
    virtual ~PackageSource() = default;

    // The release server's base address (an http(s) URL ending in "/"); none: the build's own.
    virtual std::optional<std::string> ReleaseBaseUrl() const = 0;
    // Fetches the package of release `versionCode`, published at `url`, into `file`, under the
    // contract of WebClient::Download: at most `maxBytes`, `timeoutSeconds` for the whole request, the
    // file removed when it fails or is aborted, progress 0..1.
    virtual std::unique_ptr<WebRequest> Fetch(const std::string& url, const std::filesystem::path& file,
                                              double timeoutSeconds, uint64_t maxBytes,
                                              int32_t versionCode) = 0;
};

}  // namespace tilewick::platform
