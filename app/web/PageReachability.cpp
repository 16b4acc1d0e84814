#include "app/web/PageReachability.h"

#include <emscripten.h>

namespace tilewick::web {
namespace {
EM_JS(int, PageOnline, (), { return navigator.onLine ? 1 : 0; });
}  // namespace

platform::NetworkReachability PageReachability::Current() const {
    return PageOnline() ? platform::NetworkReachability::LocalAreaNetwork
                        : platform::NetworkReachability::None;
}

}  // namespace tilewick::web
