#include "platform/WebPackageSource.h"

#include "platform/Services.h"

namespace tilewick::platform {

std::unique_ptr<WebRequest> WebPackageSource::Fetch(const std::string& url, const std::filesystem::path& file,
                                                    double timeoutSeconds, uint64_t maxBytes, int32_t) {
    return Services::Current().Web->Download(url, file, timeoutSeconds, maxBytes);
}

}  // namespace tilewick::platform
