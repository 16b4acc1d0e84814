#pragma once

#include "platform/WebRequest.h"

#include <memory>
#include <string>

namespace tilewick::platform::net {

class CurlWebClient;
struct CurlTransfer;

// A request of the CurlWebClient: its view is refreshed from the transfer that the client's worker
// thread runs. Internal to the client.
// Threads: main thread only.
class CurlWebRequest final : public WebRequest {
public:
    CurlWebRequest(CurlWebClient* client, std::shared_ptr<CurlTransfer> transfer, std::string url);
    ~CurlWebRequest() override;

    void Abort() override;

private:
    friend class CurlWebClient;

    // Copies the transfer's state into the view (CurlWebClient::Update).
    void Refresh();

    CurlWebClient* _client;
    std::shared_ptr<CurlTransfer> _transfer;
};

}  // namespace tilewick::platform::net
