#include "platform/WebRequest.h"

#include <system_error>

#include "platform/WebClient.h"
#include "platform/WebTransfer.h"

namespace tilewick::platform {

WebRequest::WebRequest(WebClient* client, std::shared_ptr<Transfer> transfer, std::string url)
    : _client(client), _transfer(std::move(transfer)), _url(std::move(url)) {}

WebRequest::~WebRequest() {
    if (_client == nullptr) return;
    if (!_done) Abort();
    _client->Forget(this);
}

void WebRequest::Abort() {
    if (_done) return;
    _transfer->AbortRequested.store(true);
    if (_client != nullptr) _client->Wake();
}

void WebRequest::Refresh() {
    if (_done) return;
    _bytesReceived = _transfer->Received.load();
    const uint64_t expected = _transfer->Expected.load();
    {
        std::lock_guard lock(_transfer->Mutex);
        _statusCode = _transfer->Status;
        if (_transfer->Done) {
            _done = true;
            _succeeded = _transfer->Succeeded;
            _error = _transfer->Error;
            _text = std::move(_transfer->FinalBody);
        }
    }
    // An abort asked for after the worker finished but before this frame saw it still wins: the caller
    // was told the request ends aborted, with no file left behind.
    if (_done && _succeeded && _transfer->AbortRequested.load()) {
        _succeeded = false;
        _error = "aborted";
        _text.clear();
        if (_transfer->ToFile) {
            std::error_code ignored;
            std::filesystem::remove(_transfer->File, ignored);
        }
    }
    if (_succeeded) {
        _progress = 1.0f;
    } else if (expected > 0) {
        const double fraction = static_cast<double>(_bytesReceived) / static_cast<double>(expected);
        _progress = static_cast<float>(fraction < 1.0 ? fraction : 1.0);
    }
}

}  // namespace tilewick::platform
