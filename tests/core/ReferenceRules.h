#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/Board.h"
#include "core/ShapeDef.h"

// The placement rules written the slow, plain way, to hold the bitboard solver and the shapes'
// placement masks against: a board of 64 cells, a shape put down cell by cell, full lines found by
// counting, and "can all three be placed" by trying every order and every origin.
namespace tilewick::core::reference {

// Row-major, row 0 on top; true is a filled cell.
using Cells = std::array<bool, 64>;

struct FullLines {
    std::array<bool, 8> Rows{};
    std::array<bool, 8> Cols{};
    int32_t Count = 0;
};

bool Filled(const Cells& cells, int32_t col, int32_t row);
Cells FromBits(Bitboard bits);
Bitboard ToBits(const Cells& cells);
// Every cell of the shape, its top-left corner on (col, row), lands inside the board on an empty cell.
bool CanPut(const Cells& cells, const ShapeDef& shape, int32_t col, int32_t row);
Cells Put(Cells cells, const ShapeDef& shape, int32_t col, int32_t row);
FullLines FindFullLines(const Cells& cells);
// All full rows and columns found first, then emptied together.
Cells ClearFullLines(Cells cells);
// The shape goes somewhere on the board.
bool Fits(const Cells& cells, const ShapeDef& shape);
// Some shape of `shapes` (at most three) goes somewhere, the lines clear, and the rest can all be
// placed after it.
bool CanPlaceAll(const Cells& cells, std::span<const ShapeDef* const> shapes);

}  // namespace tilewick::core::reference
