#include "platform/Sha256FileDigest.h"

#include "platform/Sha256.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace tilewick::platform {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<std::string> Sha256FileDigest::Sha256(const std::filesystem::path& file) const {
    const std::unique_ptr<std::FILE, FileCloser> in(std::fopen(file.c_str(), "rb"));
    if (in == nullptr) return std::nullopt;
    platform::Sha256 hash;
    std::vector<unsigned char> buffer(ChunkBytes);
    for (;;) {
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), in.get());
        hash.Update(buffer.data(), got);
        if (got < buffer.size()) break;
    }
    if (std::ferror(in.get()) != 0) return std::nullopt;
    return hash.Finish();
}

}  // namespace tilewick::platform
