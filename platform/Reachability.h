#pragma once

#include "platform/NetworkReachability.h"

#include <optional>

namespace tilewick::platform {

// Answers how the device reaches the network now. The desktop answers LocalAreaNetwork while a
// network interface other than loopback is up and has an address, None otherwise; a fixed answer
// can be given instead (tests, the tool's stand-in for a phone).
// Threads: any thread.
class Reachability {
public:
    explicit Reachability(std::optional<NetworkReachability> fixed = std::nullopt) : _fixed(fixed) {}

    NetworkReachability Current() const;

    // The desktop's answer from the machine's interfaces.
    static NetworkReachability FromInterfaces();

private:
    std::optional<NetworkReachability> _fixed;
};

}  // namespace tilewick::platform
