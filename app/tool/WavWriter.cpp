#include "app/tool/WavWriter.h"

#include <bit>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "app/tool/Command.h"

namespace tilewick::tool::WavWriter {
namespace {

constexpr uint16_t FormatIeeeFloat = 3;
constexpr uint16_t Channels = 1;
constexpr uint16_t BytesPerSample = 4;
// A non-PCM "fmt " chunk carries a (zero) extension size; a "fact" chunk gives the frame count.
constexpr uint32_t FmtChunkSize = 18;
constexpr uint32_t FactChunkSize = 4;
constexpr uint32_t HeaderBytesAfterRiffSize = 4 + (8 + FmtChunkSize) + (8 + FactChunkSize) + 8;

void Put16(std::vector<char>& out, uint16_t v) {
    for (int shift = 0; shift < 16; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}
void Put32(std::vector<char>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}
void PutTag(std::vector<char>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

void WriteMonoFloat(const std::filesystem::path& path, std::span<const float> samples, uint32_t rate) {
    const uint64_t dataBytes = uint64_t{samples.size()} * BytesPerSample;
    if (dataBytes > std::numeric_limits<uint32_t>::max() - HeaderBytesAfterRiffSize) {
        throw WorkError("cannot write " + path.string() + ": too many samples for a WAV file");
    }
    std::vector<char> bytes;
    bytes.reserve(HeaderBytesAfterRiffSize + 8 + dataBytes);
    PutTag(bytes, "RIFF");
    Put32(bytes, HeaderBytesAfterRiffSize + static_cast<uint32_t>(dataBytes));
    PutTag(bytes, "WAVE");

    PutTag(bytes, "fmt ");
    Put32(bytes, FmtChunkSize);
    Put16(bytes, FormatIeeeFloat);
    Put16(bytes, Channels);
    Put32(bytes, rate);
    Put32(bytes, rate * Channels * BytesPerSample);
    Put16(bytes, Channels * BytesPerSample);
    Put16(bytes, BytesPerSample * 8);
    Put16(bytes, 0);

    PutTag(bytes, "fact");
    Put32(bytes, FactChunkSize);
    Put32(bytes, static_cast<uint32_t>(samples.size()));

    PutTag(bytes, "data");
    Put32(bytes, static_cast<uint32_t>(dataBytes));
    for (const float sample : samples) Put32(bytes, std::bit_cast<uint32_t>(sample));

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) throw WorkError("cannot write " + path.string());
}

}  // namespace tilewick::tool::WavWriter
