#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tilewick::platform {

// SHA-256 (FIPS 180-4) in plain C++, for builds without a crypto library (the page). Bytes go in by
// Update, in pieces of any size; Finish gives the digest as 64 upper-case hexadecimal digits without
// separators, the form FileDigest promises.
// Threads: one object per thread; nothing is shared between objects.
class Sha256 {
public:
    Sha256();

    void Update(const void* data, size_t length);
    void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
    // The digest of everything given so far. The object is spent afterwards: make a new one to hash
    // something else.
    std::string Finish();

    // The digest of `bytes` in one step.
    static std::string Of(std::string_view bytes);

private:
    static constexpr size_t BlockBytes = 64;

    void Compress(const uint8_t* block);

    std::array<uint32_t, 8> _state;
    std::array<uint8_t, BlockBytes> _block{};
    size_t _blockUsed = 0;
    uint64_t _totalBytes = 0;
};

}  // namespace tilewick::platform
