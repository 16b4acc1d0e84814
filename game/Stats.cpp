#include "game/Stats.h"

#include <algorithm>
#include <climits>

namespace tilewick {
namespace {

int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

Stats Stats::WithGame(int32_t score, int32_t lines, int32_t bestCombo) const {
    return {std::max(Best, score), SaturatingAdd(Games, 1), SaturatingAdd(TotalLines, lines),
            std::max(BestCombo, bestCombo)};
}

}  // namespace tilewick
