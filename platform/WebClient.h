#pragma once

#include "platform/WebRequest.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace tilewick::platform {

// HTTP(S) GETs that run beside the frame loop, so that a large body arriving never costs a frame.
// The main thread calls Update once per frame, which is when every request's view changes. The
// desktop's requests go through libcurl (platform/desktop/net/CurlWebClient, linked into the tool and the
// tests); a build that makes no requests installs the UnavailableWebClient.
// Threads: main thread only. Destroying the client aborts what still runs.
class WebClient {
public:
    // Text bodies (release records) are small; a server sending more is broken or hostile.
    static constexpr uint64_t MaxTextBytes = 4 * 1024 * 1024;

    virtual ~WebClient() = default;

    // A GET whose body is kept as text, at most MaxTextBytes. `timeoutSeconds` bounds the whole
    // request; 0 or less means none. The transfer starts at once.
    virtual std::unique_ptr<WebRequest> Get(const std::string& url, double timeoutSeconds) = 0;
    // A GET whose body is streamed into `file` (created or truncated), at most `maxBytes` bytes (0 allows
    // only an empty body; there is no value for "no limit"). The file is removed when the request fails
    // (no connection, a non-2xx status, the time-out, a longer body, a write error) or is aborted.
    virtual std::unique_ptr<WebRequest> Download(const std::string& url, const std::filesystem::path& file,
                                                 double timeoutSeconds, uint64_t maxBytes) = 0;

    // Refreshes the view of every live request. Once per frame, before the game reads them.
    virtual void Update() = 0;
    // A request is still under way (its view will change in a later Update).
    virtual bool Pending() const = 0;
};

}  // namespace tilewick::platform
