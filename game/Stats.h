#pragma once

#include <cstdint>

namespace tilewick {

// The player's lifetime statistics over finished games, a value copied on assignment. The controller
// adds each finished game to the stored record with StatsStore::RecordGame and keeps a copy of the
// result.
struct Stats {
    int32_t Best = 0;        // the highest final score of a finished game
    int32_t Games = 0;       // finished games
    int32_t TotalLines = 0;  // rows and columns cleared over all finished games
    int32_t BestCombo = 0;   // the highest combo reached in a finished game

    constexpr Stats() = default;
    constexpr Stats(int32_t best, int32_t games, int32_t totalLines, int32_t bestCombo)
        : Best(best), Games(games), TotalLines(totalLines), BestCombo(bestCombo) {}
    friend constexpr bool operator==(const Stats&, const Stats&) = default;
};

}  // namespace tilewick
