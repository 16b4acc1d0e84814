#pragma once

#include <array>
#include <cstdint>

namespace tilewick::core {

// index = row * 8 + col, row 0 on top; 0 is empty, k >= 1 a block of colour k.
using Board = std::array<int32_t, 64>;

// Bit row * 8 + col is set for a filled cell (bit i mirrors board index i).
using Bitboard = uint64_t;

}  // namespace tilewick::core
