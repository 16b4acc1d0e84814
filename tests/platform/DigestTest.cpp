#include "platform/Sha256.h"
#include "platform/Sha256FileDigest.h"
#include "platform/desktop/net/Digest.h"
#include "platform/desktop/net/OpenSslFileDigest.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>

namespace tilewick::platform::net {
namespace {

using tilewick::testing::TempFolder;

struct Vector {
    std::string Message;
    std::string Sha256;
};

// Known answers of SHA-256 (FIPS 180-2 examples and the usual extra ones).
const std::vector<Vector>& KnownAnswers() {
    static const std::vector<Vector> vectors = {
        {"", "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
        {"abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
        {std::string(1000000, 'a'), "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0"},
    };
    return vectors;
}

// Bytes that are not all alike, so a misplaced or repeated piece shows.
std::string Varied(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

TEST(DigestTest, KnownAnswersOfText) {
    for (const Vector& v : KnownAnswers()) {
        EXPECT_EQ(Digest::Sha256(v.Message), v.Sha256) << "OpenSSL, " << v.Message.size();
        EXPECT_EQ(Sha256::Of(v.Message), v.Sha256) << "the engine's, " << v.Message.size();
    }
}

TEST(DigestTest, TheEnginesHashTakesItsBytesInPiecesOfAnySize) {
    // Lengths around the 64-byte block and the 56 bytes after which the length no longer fits, each
    // cut in two at every place, and a long message fed in uneven steps.
    for (const size_t size : {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 200}) {
        const std::string bytes = Varied(size);
        const std::string expected = Digest::Sha256(bytes);
        for (size_t cut = 0; cut <= size; ++cut) {
            Sha256 hash;
            hash.Update(std::string_view(bytes).substr(0, cut));
            hash.Update(std::string_view(bytes).substr(cut));
            ASSERT_EQ(hash.Finish(), expected) << size << " bytes cut at " << cut;
        }
    }
    const std::string bytes = Varied(100000);
    Sha256 hash;
    for (size_t at = 0, step = 1; at < bytes.size(); at += step, step = step * 3 % 1021 + 1)
        hash.Update(std::string_view(bytes).substr(at, step));
    EXPECT_EQ(hash.Finish(), Digest::Sha256(bytes));
}

TEST(DigestTest, KnownAnswersOfFiles) {
    TempFolder folder;
    for (const Vector& v : KnownAnswers()) {
        const std::filesystem::path path = folder / "message";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << v.Message;
        EXPECT_EQ(Digest::Sha256File(path), v.Sha256) << v.Message.size() << " bytes";
    }
}

TEST(DigestTest, FilesAroundTheChunkSize) {
    static_assert(Sha256FileDigest::ChunkBytes == Digest::ChunkBytes, "one set of sizes tests both");
    TempFolder folder;
    for (size_t size :
         {Digest::ChunkBytes - 1, Digest::ChunkBytes, Digest::ChunkBytes + 1, 3 * Digest::ChunkBytes}) {
        const std::string bytes = Varied(size);
        const std::filesystem::path path = folder / "chunks";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(Digest::Sha256File(path), Digest::Sha256(bytes)) << size;
        EXPECT_EQ(Sha256FileDigest().Sha256(path), Digest::Sha256(bytes)) << "the engine's, " << size;
    }
}

TEST(DigestTest, AFileFarLargerThanOneBufferIsStreamed) {
    // 64 MiB of zeros (a sparse file, so the disk is spared) and the bytes "Tilewick": a thousand and
    // more full chunks, then a short one, every step of the read loop many times over. The expected
    // digest was computed once with a separate SHA-256 tool.
    constexpr std::uintmax_t Zeros = std::uintmax_t{64} << 20;
    static_assert(Zeros / Digest::ChunkBytes >= 1000);
    TempFolder folder;
    const std::filesystem::path path = folder / "large.bin";
    std::ofstream(path, std::ios::binary).close();
    std::filesystem::resize_file(path, Zeros);
    std::ofstream(path, std::ios::binary | std::ios::app) << "Tilewick";
    ASSERT_EQ(std::filesystem::file_size(path), Zeros + 8);
    const std::string expected = "663509109FB05C58CE000DDDA858AAA9EBE0104E202AF5D289346E9EF58146D5";
    EXPECT_EQ(Digest::Sha256File(path), expected);
    EXPECT_EQ(Sha256FileDigest().Sha256(path), expected) << "the engine's";
}

TEST(DigestTest, UnreadableFilesGiveNoDigest) {
    TempFolder folder;
    EXPECT_EQ(Digest::Sha256File(folder / "absent"), std::nullopt);
    EXPECT_EQ(Digest::Sha256File(folder.Path()), std::nullopt) << "a folder";
}

TEST(DigestTest, TheFileDigestServicesAnswer) {
    const OpenSslFileDigest openSsl;
    const Sha256FileDigest engine;
    TempFolder folder;
    const std::filesystem::path path = folder / "message";
    std::ofstream(path, std::ios::binary) << "abc";
    for (const FileDigest* digest : std::initializer_list<const FileDigest*>{&openSsl, &engine}) {
        EXPECT_EQ(digest->Sha256(path), KnownAnswers()[1].Sha256);
        EXPECT_EQ(digest->Sha256(folder / "absent"), std::nullopt);
        EXPECT_EQ(digest->Sha256(folder.Path()), std::nullopt) << "a folder";
    }
    EXPECT_EQ(UnavailableFileDigest().Sha256(path), std::nullopt) << "a build without a digest";
}

}  // namespace
}  // namespace tilewick::platform::net
