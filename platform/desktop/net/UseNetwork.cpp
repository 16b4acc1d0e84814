#include "platform/desktop/net/UseNetwork.h"

#include "platform/Services.h"
#include "platform/desktop/net/CurlWebClient.h"
#include "platform/desktop/net/OpenSslFileDigest.h"

namespace tilewick::platform::net {

void UseNetwork(Services& services) {
    services.Digests = std::make_unique<OpenSslFileDigest>();
    services.Web = std::make_unique<CurlWebClient>();
}

}  // namespace tilewick::platform::net
