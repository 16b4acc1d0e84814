#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

// WAV files of 32-bit IEEE-float mono samples (format tag 3), written byte for byte little-endian so
// that the file is the same on every host.
namespace tilewick::tool::WavWriter {

// Writes `samples` at `rate` samples per second to `path`, replacing it. Throws WorkError naming the
// file when it cannot be written.
void WriteMonoFloat(const std::filesystem::path& path, std::span<const float> samples, uint32_t rate);

}  // namespace tilewick::tool::WavWriter
