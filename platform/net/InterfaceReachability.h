#pragma once

#include "platform/Reachability.h"

namespace tilewick::platform::net {

// The desktop's reachability: LocalAreaNetwork while a network interface other than loopback is up and
// has an address, None otherwise (it never reports mobile data). Asked afresh on every call.
// Threads: any thread.
class InterfaceReachability final : public Reachability {
public:
    NetworkReachability Current() const override;
};

}  // namespace tilewick::platform::net
