#pragma once

#include <cstdint>
#include <string>

namespace tilewick::platform {

// One GET made by a WebClient. What the main thread reads here is a view that the client refreshes in
// its Update, once per frame, so it changes only between frames. A request whose body goes into a file
// never holds the body in memory, and the file is removed when the request fails or is aborted.
// Threads: main thread only. A request must not outlive its client; destroying one that is still
// running aborts it.
class WebRequest {
public:
    virtual ~WebRequest() = default;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& Url() const { return _url; }

    // The request has ended: completed, failed or aborted.
    bool IsDone() const { return _done; }
    // Done with a 2xx status (and, for a file, the whole body written).
    bool Succeeded() const { return _succeeded; }
    // The HTTP status of the last response, 0 when none came.
    long StatusCode() const { return _statusCode; }
    // Why the request failed, in words that name the cause ("timed out after 15 s", "body larger than
    // 4194304 bytes", "too many redirects (more than 5)", "connection refused", "HTTP status 404",
    // "aborted", ...); empty while running and on success.
    const std::string& Error() const { return _error; }
    // The response body of a text request, once done (also for an error status); empty for a file.
    const std::string& Text() const { return _text; }
    // Download progress 0..1: bytes received over the announced length (0 while the length is
    // unknown), 1 once succeeded.
    float Progress() const { return _progress; }
    uint64_t BytesReceived() const { return _bytesReceived; }

    // Stops the transfer; a file request removes its file. The request reports done, with the
    // error "aborted", after a later Update.
    virtual void Abort() = 0;

protected:
    explicit WebRequest(std::string url) : _url(std::move(url)) {}

    // For the client's Update: the bytes received so far, the length announced (0 while unknown) and
    // the status of the last response.
    void ShowProgress(uint64_t received, uint64_t expected, long statusCode);
    // For the client's Update: the request's end. The view never changes after it.
    void ShowDone(bool succeeded, std::string error, std::string text);

private:
    std::string _url;
    bool _done = false;
    bool _succeeded = false;
    long _statusCode = 0;
    std::string _error;
    std::string _text;
    float _progress = 0.0f;
    uint64_t _bytesReceived = 0;
};

}  // namespace tilewick::platform
