#pragma once

#include <cstdint>
#include <vector>

#include "core/ClearResult.h"
#include "core/MoveScore.h"
#include "core/Piece.h"

namespace tilewick::core {

// Everything one placement did, for the presentation. Created per move and never changed.
struct MoveResult {
    const int32_t Slot;
    const core::Piece Piece;
    const int32_t Col;
    const int32_t Row;
    const std::vector<int32_t> PlacedCells;    // board indices, in the shape's cell order
    const ClearResultPtr Clears;               // ClearResult::None() when nothing cleared
    const std::vector<int32_t> ClearedColors;  // colour of each entry of Clears->Cells before the clear
    const int32_t Combo;                       // after this move
    const MoveScore Score;
    const bool AllClear;
    const bool TrayRefilled;
    const bool GameOver;
};

}  // namespace tilewick::core
