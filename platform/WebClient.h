#pragma once

#include "platform/WebRequest.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tilewick::platform {

// HTTP(S) GETs on libcurl's multi interface, run by one worker thread so that a large body arriving
// never costs a frame. TLS peers and host names are verified; redirects are followed. The main thread
// calls Update once per frame, which is when every request's view changes.
// Threads: main thread only (the worker is internal). Destroying the client aborts what still runs.
class WebClient {
public:
    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // A GET whose body is kept as text. `timeoutSeconds` bounds the whole request; 0 or less means
    // none. The transfer starts at once.
    std::unique_ptr<WebRequest> Get(const std::string& url, double timeoutSeconds);
    // A GET whose body is streamed into `file` (created or truncated). The file is removed when the
    // request fails (no connection, a non-2xx status, the time-out, a write error) or is aborted.
    std::unique_ptr<WebRequest> Download(const std::string& url, const std::filesystem::path& file,
                                         double timeoutSeconds);

    // Refreshes the view of every live request. Once per frame, before the game reads them.
    void Update();

private:
    friend class WebRequest;
    struct Worker;

    std::unique_ptr<WebRequest> Start(const std::string& url, std::filesystem::path file, bool toFile,
                                      double timeoutSeconds);
    void Forget(WebRequest* request);
    void Wake();

    std::unique_ptr<Worker> _worker;
    std::vector<WebRequest*> _live;
};

}  // namespace tilewick::platform
