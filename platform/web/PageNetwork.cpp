#include "platform/web/PageNetwork.h"

#include <emscripten.h>

namespace tilewick::web {
namespace {

// The browser's word for the connection's kind, as a NetworkReachability value: None (0) when it says
// there is none, LocalAreaNetwork (2) for Wi-Fi or wired, MobileData (1) for anything else or nothing
// said.
// clang-format off
EM_JS(int, ConnectionKind, (), {
    var connection = typeof navigator !== 'undefined' ? navigator.connection : undefined;
    var type = connection && connection.type;
    if (type === 'wifi' || type === 'ethernet') return 2;
    if (type === 'none') return 0;
    return 1;
});
// clang-format on

}  // namespace

platform::NetworkReachability PageNetwork::Current() {
    return static_cast<platform::NetworkReachability>(ConnectionKind());
}

}  // namespace tilewick::web
