#pragma once

#include <memory>

#include "platform/WebClient.h"
#include "platform/web/PageRequests.h"

namespace tilewick::web {

// Web requests in a page: the browser's fetch, always past the HTTP cache (no-store), so a check never
// reads an old answer. A text body is kept in memory up to MaxTextBytes; a download streams into its
// file in emscripten's file system as it arrives. Time-outs, limits and progress as WebClient says.
// Main thread only: the fetches run in the browser and the views change in Update.
class PageWebClient final : public platform::WebClient {
public:
    explicit PageWebClient(std::shared_ptr<PageRequests> requests);

    std::unique_ptr<platform::WebRequest> Get(const std::string& url, double timeoutSeconds) override;
    std::unique_ptr<platform::WebRequest> Download(const std::string& url, const std::filesystem::path& file,
                                                   double timeoutSeconds, uint64_t maxBytes) override;
    // Refreshes every request of the page, the service worker's builds too.
    void Update() override;
    bool Pending() const override;

private:
    std::shared_ptr<PageRequests> _requests;
};

}  // namespace tilewick::web
