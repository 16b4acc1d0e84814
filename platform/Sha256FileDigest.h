#pragma once

#include "platform/FileDigest.h"

#include <cstddef>

namespace tilewick::platform {

// The file digest in plain C++ (Sha256), read in chunks of ChunkBytes, for builds without a crypto
// library (the page). Threads: any thread.
class Sha256FileDigest final : public FileDigest {
public:
    static constexpr size_t ChunkBytes = size_t{1} << 16;

    std::optional<std::string> Sha256(const std::filesystem::path& file) const override;
};

}  // namespace tilewick::platform
