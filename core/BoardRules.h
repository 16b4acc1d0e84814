#pragma once

#include <cstdint>

#include "core/Board.h"
#include "core/ClearResult.h"
#include "core/Hand.h"
#include "core/Piece.h"
#include "core/ShapeDef.h"

// Pure rules over the integer board. (col, row) is the board cell under the shape's top-left corner.
namespace tilewick::core::BoardRules {

inline constexpr int32_t Size = 8;
inline constexpr int32_t CellCount = 64;

Board Create();
// True if every cell lands on an empty cell inside the board; any origin may be asked.
bool CanPlace(const Board& board, const ShapeDef& shape, int32_t col, int32_t row);
// A copy with the piece's cells set to its colour. Untested: callers check CanPlace first.
Board Place(const Board& board, const Piece& piece, int32_t col, int32_t row);
ClearResultPtr FindClears(const Board& board);
Board ApplyClears(const Board& board, const ClearResult& clears);
bool HasAnyPlacement(const Board& board, const ShapeDef& shape);
bool HandHasMove(const Board& board, const Hand& hand);
bool BoardHasAnyPlacement(const Board& board);
// Bit r for each row and bit 8 + c for each column that would be full after the placement.
// The origin must keep the whole shape on the board.
uint32_t PreviewLines(const Board& board, const ShapeDef& shape, int32_t col, int32_t row);

}  // namespace tilewick::core::BoardRules
