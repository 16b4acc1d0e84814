#pragma once

#include "platform/NetworkKind.h"

namespace tilewick::web {

// How the page reaches the network, as far as the browser tells (its Network Information interface):
// Wi-Fi or wired is the local network, no connection is none, and a mobile connection, or one the
// browser does not describe, counts as mobile data. Main thread only.
class PageNetwork final : public platform::NetworkKind {
public:
    platform::NetworkReachability Current() override;
};

}  // namespace tilewick::web
