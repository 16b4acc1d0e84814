#pragma once

#include <cstdint>

#include "core/MoveScore.h"

namespace tilewick::core::Scoring {

// A running combo ends on this many moves in a row that clear nothing.
inline constexpr int32_t ComboGrace = 3;
inline constexpr int32_t MaxComboMultiplier = 10;
inline constexpr int32_t AllClearBonus = 300;

int32_t ClearPoints(int32_t lines);
int32_t ComboMultiplier(int32_t combo);
// combo is the count after this move was counted: the first clear of a chain scores x1.
MoveScore ScoreMove(int32_t cellsPlaced, int32_t lines, int32_t combo, bool allClear);

}  // namespace tilewick::core::Scoring
