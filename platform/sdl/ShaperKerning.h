#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>

typedef struct hb_font_t hb_font_t;
typedef struct hb_buffer_t hb_buffer_t;

namespace tilewick::platform {

// The kerning SDL2_ttf's text shaper (HarfBuzz) gives a pair of characters of one face at one pixel
// size: the font's kern feature, in 1/64 pixels. Each pair is shaped once and remembered, so a line
// laid out again costs lookups only. Main thread only.
class ShaperKerning {
public:
    // face: the TrueType file, which must outlive this object.
    ShaperKerning(std::span<const uint8_t> face, int sizePx);
    ~ShaperKerning();
    ShaperKerning(const ShaperKerning&) = delete;
    ShaperKerning& operator=(const ShaperKerning&) = delete;

    // The adjustment of the pen between `left` and `right` (negative: closer).
    int Between(char32_t left, char32_t right);

private:
    hb_font_t* _font = nullptr;
    hb_buffer_t* _buffer = nullptr;
    std::unordered_map<uint64_t, int> _pairs;
};

}  // namespace tilewick::platform
