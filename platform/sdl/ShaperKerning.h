#pragma once

#include <cstdint>
#include <span>
#include <vector>

typedef struct hb_font_t hb_font_t;
typedef struct hb_buffer_t hb_buffer_t;

namespace tilewick::platform {

// The kerning SDL2_ttf's text shaper (HarfBuzz) gives a pair of characters of one face at one pixel
// size: the font's kern feature, in 1/64 pixels. Each pair is shaped once and remembered in a table
// made up front, so a line laid out again costs lookups only and a pair seen for the first time
// allocates nothing (the table doubles only once it is three quarters full). Main thread only.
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
    struct Pair {
        uint64_t Key = 0;  // 0: free (no pair has two zero characters)
        int Kerning = 0;
    };
    int Shape(char32_t left, char32_t right);
    Pair& Slot(uint64_t key);
    void Grow();

    hb_font_t* _font = nullptr;
    hb_buffer_t* _buffer = nullptr;
    std::vector<Pair> _pairs;  // open addressing, a power of two long
    size_t _used = 0;
};

}  // namespace tilewick::platform
