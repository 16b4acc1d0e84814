#pragma once

#include "platform/Reachability.h"

namespace tilewick::web {

// Reachability as the page sees it: navigator.onLine gives a network of unknown kind, taken as a
// local area network, or none. Main thread only.
class PageReachability final : public platform::Reachability {
public:
    platform::NetworkReachability Current() const override;
};

}  // namespace tilewick::web
