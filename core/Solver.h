#pragma once

#include <cstdint>

#include "core/Board.h"
#include "core/ShapeDef.h"

// Occupancy questions over 64-bit boards, cheap enough for the tray generator's searches.
// Nothing here allocates.
namespace tilewick::core::Solver {

inline constexpr Bitboard FullBoard = ~Bitboard{0};

Bitboard ToBits(const Board& board);
bool Fits(Bitboard board, const ShapeDef& shape);
// Every full row and column emptied together (a crossing cell goes once).
Bitboard ClearLines(Bitboard board);
int32_t LinesCompleted(Bitboard board);
// True if the three shapes can be placed one after another in some order, clearing lines after each.
bool CanPlaceAll(Bitboard board, const ShapeDef& a, const ShapeDef& b, const ShapeDef& c);

}  // namespace tilewick::core::Solver
