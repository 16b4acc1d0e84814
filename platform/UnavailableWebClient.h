#pragma once

#include "platform/WebClient.h"

#include <string_view>

namespace tilewick::platform {

// The web client of a build that makes no requests (the desktop game, whose updater never runs): every
// request is done from the start, failed with the error Message, and a download's file is removed.
// Threads: main thread only.
class UnavailableWebClient final : public WebClient {
public:
    static constexpr std::string_view Message = "web requests unavailable";

    std::unique_ptr<WebRequest> Get(const std::string& url, double timeoutSeconds) override;
    std::unique_ptr<WebRequest> Download(const std::string& url, const std::filesystem::path& file,
                                         double timeoutSeconds, uint64_t maxBytes) override;
    void Update() override {}
    bool Pending() const override { return false; }
};

}  // namespace tilewick::platform
