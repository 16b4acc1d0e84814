#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tilewick::platform::net {

// SHA-256 digests (OpenSSL) as 64 upper-case hexadecimal digits without separators.
// Threads: any thread; nothing is shared between calls (the updater hashes on a worker thread).
namespace Digest {

// Bytes read per step when hashing a file; the file is never held whole.
inline constexpr size_t ChunkBytes = 1 << 16;

// The digest of `data`.
std::string Sha256(std::string_view data);
// The digest of the file's whole content, read in chunks of ChunkBytes; no result when the file
// cannot be opened or a read fails.
std::optional<std::string> Sha256File(const std::filesystem::path& path);

}  // namespace Digest
}  // namespace tilewick::platform::net
