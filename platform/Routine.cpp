#include "platform/Routine.h"

#include "platform/WebRequest.h"

namespace tilewick::platform {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = std::exchange(other._handle, nullptr);
    }
    return *this;
}

Routine::~Routine() {
    // Destroying the frame destroys its locals, among them any routine it was running inside itself.
    if (_handle) _handle.destroy();
}

Routine::Until operator co_await(const WebRequest& request) {
    return Routine::Until([&request] { return request.IsDone(); });
}

}  // namespace tilewick::platform
