#pragma once

#include "platform/NetworkReachability.h"

namespace tilewick::platform {

// How the phone reaches the network now, as the phone's own connectivity service reports it (a
// metered mobile connection is never taken for the local network).
// Threads: main thread.
class NetworkKind {
public:
    virtual ~NetworkKind() = default;
    // Throws PhoneError when the phone cannot tell.
    virtual NetworkReachability Current() = 0;
};

}  // namespace tilewick::platform
