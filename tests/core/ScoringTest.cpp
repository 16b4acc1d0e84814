/*
 * Checks the score arithmetic with tables: line points, the clamped combo multiplier, and whole
 * moves that combine the two.
 */
#include "core/Scoring.h"

#include <gtest/gtest.h>

using namespace tilewick::core;

TEST(Scoring, ClearPointsTable) {
    // 25 times the square of the line count: 3 lines give 225.
    const int32_t expected[] = {0, 25, 100, 225, 400, 625, 900};
    for (int32_t lines = 0; lines <= 6; ++lines) EXPECT_EQ(Scoring::ClearPoints(lines), expected[lines]);
    EXPECT_EQ(Scoring::ClearPoints(-2), 0);
}

TEST(Scoring, ComboMultiplierIsClampedToOneThroughTen) {
    const std::pair<int32_t, int32_t> cases[] = {{-5, 1}, {0, 1},   {1, 1},   {2, 2},
                                                 {7, 7},  {10, 10}, {11, 10}, {100, 10}};
    for (auto [combo, multiplier] : cases) EXPECT_EQ(Scoring::ComboMultiplier(combo), multiplier) << combo;
}

TEST(Scoring, WorkedMoves) {
    struct Row {
        int32_t cells, lines, combo;
        bool allClear;
        // Filled in this order: cell points, line points with any all-clear bonus, those times the
        // multiplier, the total, the multiplier. For 5 cells, 2 lines and combo 2 that is 5, 100,
        // 200, 205, 2, so cell points are not multiplied.
        MoveScore score;
    };
    const Row rows[] = {
        {4, 0, 0, false, {4, 0, 0, 4, 1}},         {1, 0, 5, false, {1, 0, 0, 1, 5}},
        {3, 1, 1, false, {3, 25, 25, 28, 1}},      {5, 2, 2, false, {5, 100, 200, 205, 2}},
        {9, 3, 3, false, {9, 225, 675, 684, 3}},   {4, 2, 1, true, {4, 400, 400, 404, 1}},
        {5, 6, 4, false, {5, 900, 3600, 3605, 4}}, {2, 1, 12, false, {2, 25, 250, 252, 10}},
        {4, 2, 3, true, {4, 400, 1200, 1204, 3}},  // all-clear bonus goes in before the multiplier
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Scoring::ScoreMove(r.cells, r.lines, r.combo, r.allClear), r.score)
            << r.cells << " cells, " << r.lines << " lines, combo " << r.combo;
    }
}
