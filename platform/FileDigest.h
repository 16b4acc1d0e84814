#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tilewick::platform {

// The SHA-256 digest of a file, as 64 upper-case hexadecimal digits without separators, read in chunks
// (never held whole). The desktop's is OpenSSL's (platform/desktop/net/OpenSslFileDigest, linked into the
// tool and the tests); a build that never verifies a package installs the UnavailableFileDigest. Threads: any
// thread; nothing is shared between calls (the updater hashes on a worker thread).
class FileDigest {
public:
    virtual ~FileDigest() = default;
    // No result when the file cannot be opened or a read fails.
    virtual std::optional<std::string> Sha256(const std::filesystem::path& file) const = 0;
};

// A build without a digest: no file can be read for one.
class UnavailableFileDigest final : public FileDigest {
public:
    std::optional<std::string> Sha256(const std::filesystem::path&) const override { return std::nullopt; }
};

}  // namespace tilewick::platform
