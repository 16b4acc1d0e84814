#include "platform/desktop/net/Digest.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace tilewick::platform::net::Digest {
namespace {

using ContextPtr = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

ContextPtr NewContext() {
    ContextPtr context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (context != nullptr && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) context.reset();
    return context;
}

std::optional<std::string> Finish(EVP_MD_CTX* context) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, digest.data(), &length) != 1) return std::nullopt;
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(length * 2u);
    for (unsigned int i = 0; i < length; ++i) {
        text.push_back(Hex[digest[i] >> 4]);
        text.push_back(Hex[digest[i] & 0x0Fu]);
    }
    return text;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string Sha256(std::string_view data) {
    ContextPtr context = NewContext();
    if (context == nullptr || EVP_DigestUpdate(context.get(), data.data(), data.size()) != 1) return {};
    return Finish(context.get()).value_or(std::string());
}

std::optional<std::string> Sha256File(const std::filesystem::path& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (file == nullptr) return std::nullopt;
    ContextPtr context = NewContext();
    if (context == nullptr) return std::nullopt;
    std::vector<unsigned char> buffer(ChunkBytes);
    for (;;) {
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (got > 0 && EVP_DigestUpdate(context.get(), buffer.data(), got) != 1) return std::nullopt;
        if (got < buffer.size()) break;
    }
    if (std::ferror(file.get()) != 0) return std::nullopt;
    return Finish(context.get());
}

}  // namespace tilewick::platform::net::Digest
