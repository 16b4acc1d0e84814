#pragma once

namespace tilewick::platform {
class Services;
}

namespace tilewick::platform::net {

// Gives `services` the desktop's network: the libcurl web client and OpenSSL's file digest. For what makes
// requests (the tool, the tests); the desktop game makes none and links none of it. Before the set is
// installed.
void UseNetwork(Services& services);

}  // namespace tilewick::platform::net
