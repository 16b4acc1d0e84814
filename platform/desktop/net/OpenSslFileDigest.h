#pragma once

#include "platform/FileDigest.h"
#include "platform/desktop/net/Digest.h"

namespace tilewick::platform::net {

// The file digest through OpenSSL's EVP interface (Digest::Sha256File).
// Threads: any thread.
class OpenSslFileDigest final : public FileDigest {
public:
    std::optional<std::string> Sha256(const std::filesystem::path& file) const override {
        return Digest::Sha256File(file);
    }
};

}  // namespace tilewick::platform::net
