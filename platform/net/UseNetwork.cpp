#include "platform/net/UseNetwork.h"

#include "platform/Services.h"
#include "platform/net/CurlWebClient.h"
#include "platform/net/OpenSslFileDigest.h"

namespace tilewick::platform::net {

void UseNetwork(Services& services) {
    services.Digests = std::make_unique<OpenSslFileDigest>();
    services.Web = std::make_unique<CurlWebClient>();
}

}  // namespace tilewick::platform::net
