#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Color.h"

namespace tilewick {

// A square 8-bit RGBA picture in the order a texture upload takes: rows from the bottom of the image
// upwards, each row left to right. Pixel (x, y) counts from the left and from the bottom.
class Pixmap {
public:
    explicit Pixmap(int32_t side);

    int32_t Side() const { return _side; }
    // Side x side x 4 bytes, R G B A per pixel.
    const std::vector<uint8_t>& Bytes() const { return _bytes; }

    // Stores a float colour: each channel clamped to [0, 1], times 255, rounded with halves to even.
    void Set(int32_t x, int32_t y, const platform::Color& color);
    std::array<uint8_t, 4> At(int32_t x, int32_t y) const;

    // The byte conversion of Set; NaN stores as 0.
    static uint8_t ToByte(float channel);

private:
    int32_t _side;
    std::vector<uint8_t> _bytes;
};

}  // namespace tilewick
