#pragma once

#include "platform/PackageSource.h"

namespace tilewick::platform {

// A phone's packages: the build's release server, and a package is the web client's download of its
// address (Services::Current().Web). Threads: main thread.
class WebPackageSource final : public PackageSource {
public:
    std::optional<std::string> ReleaseBaseUrl() const override { return std::nullopt; }
    std::unique_ptr<WebRequest> Fetch(const std::string& url, const std::filesystem::path& file,
                                      double timeoutSeconds, uint64_t maxBytes, int32_t versionCode) override;
};

}  // namespace tilewick::platform
