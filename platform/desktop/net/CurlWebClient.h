#pragma once

#include "platform/WebClient.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tilewick::platform::net {

class CurlWebRequest;

// The WebClient on libcurl's multi interface, run by one worker thread. TLS peers and host names are
// verified; redirects are followed (a secure request never to plain http).
// Threads: main thread only (the worker is internal). Destroying the client aborts what still runs.
class CurlWebClient final : public WebClient {
public:
    CurlWebClient();
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    std::unique_ptr<WebRequest> Get(const std::string& url, double timeoutSeconds) override;
    std::unique_ptr<WebRequest> Download(const std::string& url, const std::filesystem::path& file,
                                         double timeoutSeconds, uint64_t maxBytes) override;
    void Update() override;
    bool Pending() const override;

private:
    friend class CurlWebRequest;
    struct Worker;

    std::unique_ptr<WebRequest> Start(const std::string& url, std::filesystem::path file, bool toFile,
                                      double timeoutSeconds, uint64_t maxBytes);
    void Forget(CurlWebRequest* request);
    void Wake();

    std::unique_ptr<Worker> _worker;
    std::vector<CurlWebRequest*> _live;
};

}  // namespace tilewick::platform::net
