#include "platform/UnavailableWebClient.h"

#include <system_error>

namespace tilewick::platform {
namespace {

class FailedRequest final : public WebRequest {
public:
    explicit FailedRequest(const std::string& url) : WebRequest(url) {
        ShowDone(false, std::string(UnavailableWebClient::Message), {});
    }
    void Abort() override {}
};

}  // namespace

std::unique_ptr<WebRequest> UnavailableWebClient::Get(const std::string& url, double) {
    return std::make_unique<FailedRequest>(url);
}

std::unique_ptr<WebRequest> UnavailableWebClient::Download(const std::string& url,
                                                           const std::filesystem::path& file, double,
                                                           uint64_t) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return std::make_unique<FailedRequest>(url);
}

}  // namespace tilewick::platform
