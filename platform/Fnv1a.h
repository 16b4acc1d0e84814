#pragma once

#include <cstdint>
#include <string_view>

namespace tilewick::platform {

// The 64-bit FNV-1a hash (offset basis 0xcbf29ce484222325, prime 0x100000001b3), fed in pieces: a
// checksum for stored text and a signature of printed output, not a defence against anyone.
class Fnv1a {
public:
    void Add(std::string_view bytes) {
        for (unsigned char c : bytes) {
            _hash ^= c;
            _hash *= Prime;
        }
    }
    uint64_t Value() const { return _hash; }

    static uint64_t Of(std::string_view bytes) {
        Fnv1a hash;
        hash.Add(bytes);
        return hash.Value();
    }

private:
    static constexpr uint64_t OffsetBasis = 0xcbf29ce484222325ull;
    static constexpr uint64_t Prime = 0x100000001b3ull;
    uint64_t _hash = OffsetBasis;
};

}  // namespace tilewick::platform
