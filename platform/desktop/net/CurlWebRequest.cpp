#include "platform/desktop/net/CurlWebRequest.h"

#include <system_error>

#include "platform/desktop/net/CurlTransfer.h"
#include "platform/desktop/net/CurlWebClient.h"

namespace tilewick::platform::net {

CurlWebRequest::CurlWebRequest(CurlWebClient* client, std::shared_ptr<CurlTransfer> transfer, std::string url)
    : WebRequest(std::move(url)), _client(client), _transfer(std::move(transfer)) {}

CurlWebRequest::~CurlWebRequest() {
    if (_client == nullptr) return;
    if (!IsDone()) Abort();
    _client->Forget(this);
}

void CurlWebRequest::Abort() {
    if (IsDone()) return;
    _transfer->AbortRequested.store(true);
    if (_client != nullptr) _client->Wake();
}

void CurlWebRequest::Refresh() {
    if (IsDone()) return;
    const uint64_t received = _transfer->Received.load();
    const uint64_t expected = _transfer->Expected.load();
    bool done = false;
    bool succeeded = false;
    std::string error;
    std::string text;
    {
        std::lock_guard lock(_transfer->Mutex);
        ShowProgress(received, expected, _transfer->Status);
        if (_transfer->Done) {
            done = true;
            succeeded = _transfer->Succeeded;
            error = _transfer->Error;
            text = std::move(_transfer->FinalBody);
        }
    }
    if (!done) return;
    // An abort asked for after the worker finished but before this frame saw it still wins: the caller
    // was told the request ends aborted, with no file left behind.
    if (succeeded && _transfer->AbortRequested.load()) {
        succeeded = false;
        error = "aborted";
        text.clear();
        if (_transfer->ToFile) {
            std::error_code ignored;
            std::filesystem::remove(_transfer->File, ignored);
        }
    }
    ShowDone(succeeded, std::move(error), std::move(text));
}

}  // namespace tilewick::platform::net
