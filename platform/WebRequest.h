#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace tilewick::platform {

class WebClient;

// One GET made by the WebClient. The transfer runs on the client's worker thread; what the main
// thread reads here is a view that WebClient::Update refreshes once per frame, so it changes only
// between frames. A request whose body goes into a file never holds the body in memory, and the
// file is removed when the request fails or is aborted.
// Threads: main thread only. A request must not outlive its client; destroying one that is still
// running aborts it.
class WebRequest {
public:
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& Url() const { return _url; }

    // The request has ended: completed, failed or aborted.
    bool IsDone() const { return _done; }
    // Done with a 2xx status (and, for a file, the whole body written).
    bool Succeeded() const { return _succeeded; }
    // The HTTP status of the last response, 0 when none came.
    long StatusCode() const { return _statusCode; }
    // Why the request failed; empty while running and on success.
    const std::string& Error() const { return _error; }
    // The response body of a text request, once done (also for an error status); empty for a file.
    const std::string& Text() const { return _text; }
    // Download progress 0..1: bytes received over the announced length (0 while the length is
    // unknown), 1 once succeeded.
    float Progress() const { return _progress; }
    uint64_t BytesReceived() const { return _bytesReceived; }

    // Stops the transfer; a file request removes its file. The request reports done, with the
    // error "aborted", after a later Update.
    void Abort();

    // The state shared with the client's worker thread (internal to WebClient).
    struct Transfer;

private:
    friend class WebClient;

    WebRequest(WebClient* client, std::shared_ptr<Transfer> transfer, std::string url);
    // Copies the transfer's state into the view (WebClient::Update).
    void Refresh();

    WebClient* _client;
    std::shared_ptr<Transfer> _transfer;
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
