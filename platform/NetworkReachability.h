#pragma once

namespace tilewick::platform {

// How the device reaches the network.
enum class NetworkReachability {
    None = 0,
    // A mobile data connection (metered).
    MobileData = 1,
    // Wi-Fi or wired.
    LocalAreaNetwork = 2,
};

}  // namespace tilewick::platform
