#include "platform/WebRequest.h"

namespace tilewick::platform {

void WebRequest::ShowProgress(uint64_t received, uint64_t expected, long statusCode) {
    if (_done) return;
    _bytesReceived = received;
    _statusCode = statusCode;
    if (expected > 0) {
        const double fraction = static_cast<double>(received) / static_cast<double>(expected);
        _progress = static_cast<float>(fraction < 1.0 ? fraction : 1.0);
    }
}

void WebRequest::ShowDone(bool succeeded, std::string error, std::string text) {
    if (_done) return;
    _done = true;
    _succeeded = succeeded;
    _error = std::move(error);
    _text = std::move(text);
    if (_succeeded) _progress = 1.0f;
}

}  // namespace tilewick::platform
