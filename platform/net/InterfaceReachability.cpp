#include "platform/net/InterfaceReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace tilewick::platform::net {

NetworkReachability InterfaceReachability::Current() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::None;
    NetworkReachability result = NetworkReachability::None;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr) continue;
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = entry->ifa_flags;
        if ((flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0) {
            result = NetworkReachability::LocalAreaNetwork;
            break;
        }
    }
    freeifaddrs(list);
    return result;
}

}  // namespace tilewick::platform::net
