/*
 * Generates boards over fixed ranges of seeds and checks properties they must share, such as fill
 * count, colours and the absence of full lines, instead of pinning whole boards. RotateClockwise
 * and SealedCells are checked on small hand-made boards as well. A board holds 64 values row by
 * row, with 0 for an empty cell and 1 to Palette for a colour.
 */
#include "core/StartBoard.h"

#include <gtest/gtest.h>

#include <set>

#include "core/BoardRules.h"
#include "tests/core/BoardText.h"

using namespace tilewick::core;

namespace {
constexpr int32_t Palette = 7;
int32_t Filled(const Board& board) {
    return static_cast<int32_t>(std::count_if(board.begin(), board.end(), [](int32_t v) { return v != 0; }));
}
}  // namespace

TEST(StartBoard, BoardsHaveNoFullLineAndThirtyTwoToThirtyEightCells) {
    std::set<int32_t> counts;
    for (uint32_t seed = 0; seed < 400; ++seed) {
        Rng rng(seed);
        const Board board = StartBoard::Generate(rng, Palette);
        EXPECT_EQ(BoardRules::FindClears(board)->Lines(), 0) << seed;
        const int32_t filled = Filled(board);
        EXPECT_GE(filled, StartBoard::MinFilled) << seed;
        EXPECT_LE(filled, StartBoard::MaxFilled) << seed;
        for (int32_t v : board) {
            EXPECT_GE(v, 0);
            EXPECT_LE(v, Palette);
        }
        counts.insert(filled);
    }
    EXPECT_GT(counts.size(), 3u);  // the target really varies
}

TEST(StartBoard, SameSeedSameBoard) {
    Rng a(2024), b(2024);
    EXPECT_EQ(StartBoard::Generate(a, Palette), StartBoard::Generate(b, Palette));
    // Both generators must also have advanced equally, so that whatever is drawn after the board
    // repeats too.
    EXPECT_EQ(a.Next(), b.Next());
}

TEST(StartBoard, TheStackLeansAgainstEveryEdge) {
    // The quarter turn puts the stack on each side for some seed: look at which edge row/column is fullest.
    std::set<int> edges;
    for (uint32_t seed = 0; seed < 60; ++seed) {
        Rng rng(seed);
        const Board board = StartBoard::Generate(rng, Palette);
        int counts[4] = {0, 0, 0, 0};  // top, right, bottom, left
        for (int i = 0; i < 8; ++i) {
            // A corner cell counts for both edges it lies on.
            counts[0] += board[static_cast<size_t>(i)] != 0;
            counts[1] += board[static_cast<size_t>(i * 8 + 7)] != 0;
            counts[2] += board[static_cast<size_t>(56 + i)] != 0;
            counts[3] += board[static_cast<size_t>(i * 8)] != 0;
        }
        // On a tie max_element returns the first, so top wins over right, right over bottom,
        // bottom over left.
        edges.insert(static_cast<int>(std::max_element(counts, counts + 4) - counts));
    }
    EXPECT_EQ(edges.size(), 4u);
}

TEST(StartBoard, RotateClockwise) {
    Board corner{};
    corner[0] = 5;
    Board expected{};
    // Clockwise takes the top-left corner to the top right, index 7; the other way round it would
    // land on 56.
    expected[7] = 5;
    EXPECT_EQ(StartBoard::RotateClockwise(corner), expected);

    Rng rng(77);
    const Board board = StartBoard::Generate(rng, Palette);
    Board turned = board;
    for (int i = 0; i < 4; ++i) turned = StartBoard::RotateClockwise(turned);
    EXPECT_EQ(turned, board);
    // Four turns would also restore the board if a turn did nothing, so one turn must change it.
    EXPECT_NE(StartBoard::RotateClockwise(board), board);
}

TEST(StartBoard, SealedCells) {
    EXPECT_EQ(StartBoard::SealedCells(Board{}), 0);
    Board oneHole = tilewick::core::testing::FullBoard();
    oneHole[0] = 0;
    EXPECT_EQ(StartBoard::SealedCells(oneHole), 1);
    Board corner{};
    // Cells 1 and 8 are the only neighbours of cell 0; the board's edges close its other two
    // sides.
    corner[1] = 1;
    corner[8] = 1;
    EXPECT_EQ(StartBoard::SealedCells(corner), 1);
    Board middle{};
    // The diagonal neighbours stay empty, so only the four sides decide whether a cell is sealed.
    for (int index : {19, 26, 28, 35}) middle[static_cast<size_t>(index)] = 1;  // around cell 27
    EXPECT_EQ(StartBoard::SealedCells(middle), 1);
}
