#pragma once

#include <cstdint>

#include "core/Board.h"
#include "core/Rng.h"

// The pre-filled opening board: shapes stacked from the bottom edge in random columns until 32 to 38
// cells are filled, none completing a line or sealing off more cells, then a random quarter turn.
namespace tilewick::core::StartBoard {

inline constexpr int32_t MinFilled = 32;
inline constexpr int32_t MaxFilled = 38;

Board Generate(Rng& rng, int32_t paletteSize);

// Building blocks of Generate.
Board RotateClockwise(const Board& board);
// Empty cells whose four neighbours are each filled or off the board.
int32_t SealedCells(const Board& board);

}  // namespace tilewick::core::StartBoard
