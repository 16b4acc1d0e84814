/*
 * Exercises the board rules as functions on plain board values: finding and applying clears,
 * testing and making placements, asking whether a move remains, and previewing the lines a
 * placement would complete. A board is 64 cells indexed row * 8 + column, with 0 for empty and a
 * colour otherwise. Boards are built by hand or from rows of text, and expected cells are given as
 * indices.
 */
#include "core/BoardRules.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/Shapes.h"
#include "tests/core/BoardText.h"

using namespace tilewick::core;
using tilewick::core::testing::BoardFromRows;

namespace {
// The id must name a shape in the catalogue, since the result of Find is dereferenced at once.
const ShapeDef& Get(std::string_view id) {
    return *Shapes::Find(id);
}
}  // namespace

TEST(BoardRules, EmptyBoardClearsNothingAndApplyReturnsTheSameBoard) {
    const Board board = BoardRules::Create();
    const ClearResultPtr clears = BoardRules::FindClears(board);
    EXPECT_EQ(clears, ClearResult::None());
    EXPECT_EQ(BoardRules::FindClears(board), clears);
    EXPECT_EQ(clears->Lines(), 0);
    EXPECT_EQ(BoardRules::ApplyClears(board, *clears), board);
}

TEST(BoardRules, RowAndColumnCrossingIsListedOnce) {
    Board board{};
    for (int c = 0; c < 8; ++c) board[3 * 8 + c] = 2;
    for (int r = 0; r < 8; ++r) board[r * 8 + 5] = 4;
    const ClearResultPtr clears = BoardRules::FindClears(board);
    EXPECT_EQ(clears->Rows, std::vector<int32_t>({3}));
    EXPECT_EQ(clears->Cols, std::vector<int32_t>({5}));
    // Order matters in this comparison: the row's cells come first, then the column's from the
    // top. Cell 29 (3 * 8 + 5) belongs to both and appears only with the row, giving 8 + 8 - 1 =
    // 15 cells.
    EXPECT_EQ(clears->Cells,
              std::vector<int32_t>({24, 25, 26, 27, 28, 29, 30, 31, 5, 13, 21, 37, 45, 53, 61}));
    EXPECT_EQ(clears->Lines(), 2);
    EXPECT_EQ(BoardRules::ApplyClears(board, *clears), BoardRules::Create());
}

TEST(BoardRules, FullBoardClearsEveryLineAndEveryCellOnce) {
    const Board board = tilewick::core::testing::FullBoard();
    const ClearResultPtr clears = BoardRules::FindClears(board);
    EXPECT_EQ(clears->Lines(), 16);
    EXPECT_EQ(clears->Rows.size(), 8u);
    EXPECT_EQ(clears->Cols.size(), 8u);
    std::vector<int32_t> all(64);
    for (int i = 0; i < 64; ++i) all[static_cast<size_t>(i)] = i;
    // The eight rows already list each cell in index order, so the eight columns add nothing.
    EXPECT_EQ(clears->Cells, all);
}

TEST(BoardRules, CanPlaceAtTheEdges) {
    const Board empty = BoardRules::Create();
    struct Case {
        const char* shape;
        int col, row;
        bool fits;
    };
    // A five-wide bar at column 3 ends on column 7, the last one; at column 4 it would need column
    // 8.
    for (const Case& c : {Case{"dot", 7, 7, true}, Case{"dot", -1, 0, false}, Case{"dot", 8, 0, false},
                          Case{"dot", 0, -1, false}, Case{"dot", 0, 8, false}, Case{"bar5h", 4, 0, false},
                          Case{"bar5h", 3, 0, true}, Case{"bar5v", 0, 4, false}, Case{"bar5v", 0, 3, true},
                          // Origins far off the board, for shapes whose first cell lies right of the
                          // origin: the cell offsets must not overflow.
                          Case{"t-down", INT32_MAX, 0, false}, Case{"l-270", INT32_MAX - 1, 3, false},
                          Case{"t-down", INT32_MAX, INT32_MAX, false}, Case{"bar5v", 0, INT32_MAX, false},
                          Case{"t-down", INT32_MIN, INT32_MIN, false}, Case{"bar5h", -8, 0, false},
                          Case{"t-down", -1, 0, false}}) {
        EXPECT_EQ(BoardRules::CanPlace(empty, Get(c.shape), c.col, c.row), c.fits)
            << c.shape << " at " << c.col << "," << c.row;
    }
    Board board{};
    board[9] = 3;
    // At the origin square2 covers cells 0, 1, 8 and 9, so the single tile blocks it.
    EXPECT_FALSE(BoardRules::CanPlace(board, Get("square2"), 0, 0));
    EXPECT_TRUE(BoardRules::CanPlace(board, Get("corner-tl"), 0, 0));  // the corner's gap is cell 9
}

TEST(BoardRules, PlaceReturnsACopy) {
    const Board before = BoardRules::Create();
    const Piece piece(1, &Get("t-up"), 6);
    const Board after = BoardRules::Place(before, piece, 2, 3);
    EXPECT_EQ(before, BoardRules::Create());
    // The origin is column 2, row 3, so the bar of the T starts at 3 * 8 + 2 = 26 and its stem is
    // 35, one row below 27.
    for (int index : {26, 27, 28, 35}) EXPECT_EQ(after[static_cast<size_t>(index)], 6) << index;
    EXPECT_EQ(std::count(after.begin(), after.end(), 0), 60);
}

TEST(BoardRules, HandHasMove) {
    const Board empty = BoardRules::Create();
    EXPECT_FALSE(BoardRules::HandHasMove(empty, Hand{}));
    EXPECT_TRUE(BoardRules::HandHasMove(empty, Hand{std::nullopt, Piece(1, &Get("dot"), 1), std::nullopt}));
    Board oneHole = tilewick::core::testing::FullBoard();
    // A single free cell, at row 2 and column 4, separates the shapes: a dot fits, while a
    // two-cell bar has no free neighbour to use.
    oneHole[20] = 0;
    EXPECT_FALSE(
        BoardRules::HandHasMove(oneHole, Hand{Piece(1, &Get("bar2h"), 1), std::nullopt, std::nullopt}));
    EXPECT_TRUE(BoardRules::HasAnyPlacement(oneHole, Get("dot")));
    EXPECT_TRUE(BoardRules::BoardHasAnyPlacement(oneHole));
    EXPECT_FALSE(BoardRules::BoardHasAnyPlacement(tilewick::core::testing::FullBoard()));
}

TEST(BoardRules, PreviewLines) {
    const Board board = BoardFromRows(
        {"........", "........", "#####...", "........", "........", "........", "........", "........"});
    // The result is a bit mask, not a count: row 2 sets bit 2, which is 4.
    EXPECT_EQ(BoardRules::PreviewLines(board, Get("bar3h"), 5, 2), 4u);

    // Row 2 and column 7 at once: an L whose corner is cell (7, 2).
    const Board crossing = BoardFromRows(
        {".......#", ".......#", "######..", ".......#", ".......#", ".......#", ".......#", ".......#"});
    // Column 7 sets bit 15, above the eight row bits, so both lines together give 32768 + 4 =
    // 32772.
    EXPECT_EQ(BoardRules::PreviewLines(crossing, Get("bar2h"), 6, 2), 32772u);
    EXPECT_EQ(BoardRules::PreviewLines(BoardRules::Create(), Get("bar5h"), 0, 0), 0u);
}
