#include "game/Pixmap.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace tilewick {

// A side below 1 is a caller's bug; a release build then makes an empty picture rather than a huge one.
Pixmap::Pixmap(int32_t side)
    : _side(std::max(side, 0)), _bytes(static_cast<size_t>(_side) * static_cast<size_t>(_side) * 4) {
    assert(side > 0);
}

uint8_t Pixmap::ToByte(float channel) {
    if (!(channel > 0.0f)) return 0;  // also NaN
    if (channel >= 1.0f) return 255;
    return static_cast<uint8_t>(std::lrint(channel * 255.0f));
}

void Pixmap::Set(int32_t x, int32_t y, const platform::Color& color) {
    assert(x >= 0 && x < _side && y >= 0 && y < _side);
    uint8_t* p = &_bytes[(static_cast<size_t>(y) * static_cast<size_t>(_side) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(color.R);
    p[1] = ToByte(color.G);
    p[2] = ToByte(color.B);
    p[3] = ToByte(color.A);
}

std::array<uint8_t, 4> Pixmap::At(int32_t x, int32_t y) const {
    assert(x >= 0 && x < _side && y >= 0 && y < _side);
    const uint8_t* p =
        &_bytes[(static_cast<size_t>(y) * static_cast<size_t>(_side) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace tilewick
