#include "core/Scoring.h"

#include <algorithm>

namespace tilewick::core::Scoring {
namespace {
constexpr int32_t PointsPerSquaredLine = 25;
}

int32_t ClearPoints(int32_t lines) {
    return lines > 0 ? PointsPerSquaredLine * lines * lines : 0;
}

int32_t ComboMultiplier(int32_t combo) {
    return std::max(1, std::min(combo, MaxComboMultiplier));
}

MoveScore ScoreMove(int32_t cellsPlaced, int32_t lines, int32_t combo, bool allClear) {
    const int32_t multiplier = ComboMultiplier(combo);
    const int32_t placement = cellsPlaced;
    const int32_t clearBase = ClearPoints(lines) + (allClear ? AllClearBonus : 0);
    const int32_t clear = multiplier * clearBase;
    const int32_t total = placement + clear;
    return MoveScore(placement, clearBase, clear, total, multiplier);
}

}  // namespace tilewick::core::Scoring
