#include "core/Solver.h"

#include <gtest/gtest.h>

#include "core/Shapes.h"
#include "tests/core/BoardText.h"

using namespace tilewick::core;

namespace {
const ShapeDef& Get(std::string_view id) {
    return *Shapes::Find(id);
}
constexpr Bitboard Full = Solver::FullBoard;
}  // namespace

TEST(Solver, ToBitsMirrorsTheBoard) {
    EXPECT_EQ(Solver::ToBits(Board{}), 0u);
    EXPECT_EQ(Solver::ToBits(tilewick::core::testing::FullBoard(3)), Full);
    Board board{};
    board[0] = 1;
    board[63] = 7;
    EXPECT_EQ(Solver::ToBits(board), (Bitboard{1} << 63) | 1u);
}

TEST(Solver, ClearLinesAndLinesCompleted) {
    EXPECT_EQ(Solver::ClearLines(Full), 0u);
    EXPECT_EQ(Solver::LinesCompleted(Full), 16);
    EXPECT_EQ(Solver::LinesCompleted(0), 0);
    EXPECT_EQ(Solver::ClearLines(0x1FF), 0x100u);

    const Bitboard row2 = Bitboard{0xFF} << 16;
    const Bitboard col5 = Bitboard{0x0101010101010101} << 5;
    const Bitboard extra = Bitboard{1} << 40;
    EXPECT_EQ(Solver::ClearLines(row2 | col5 | extra), extra);
    EXPECT_EQ(Solver::LinesCompleted(row2 | col5 | extra), 2);
}

TEST(Solver, Fits) {
    for (const ShapeDef* shape : Shapes::All()) EXPECT_TRUE(Solver::Fits(0, *shape)) << shape->Id;
    EXPECT_TRUE(Solver::Fits(Full & ~(Bitboard{1} << 27), Get("dot")));
    EXPECT_FALSE(Solver::Fits(Full, Get("dot")));
    // Every other cell of a checkerboard filled: no 3 x 3 block is free.
    EXPECT_FALSE(Solver::Fits(0xAA55AA55AA55AA55ull, Get("square3")));
    EXPECT_TRUE(Solver::Fits(0xAA55AA55AA55AA55ull, Get("dot")));
}

TEST(Solver, CanPlaceAllNeedsTheRightOrder) {
    // Full but for the last three cells of row 7.
    const Bitboard board = Full & ~(Bitboard{0x7} << 61);
    EXPECT_TRUE(Solver::CanPlaceAll(board, Get("square3"), Get("bar3h"), Get("dot")));
    // bar3h first completes every line and empties the board.
    EXPECT_EQ(Solver::ClearLines(board | Get("bar3h").Placements.back()), 0u);
    // A dot at cell 61 completes columns 0..5 and empties the board as well, so dot-first orders
    // succeed too; every square3-first order fails, as square3 has no free spot.
    EXPECT_EQ(Solver::ClearLines(board | (Bitboard{1} << 61)), 0u);
    EXPECT_FALSE(Solver::Fits(board, Get("square3")));
    EXPECT_FALSE(Solver::CanPlaceAll(board, Get("square3"), Get("square3"), Get("square3")));
}

TEST(Solver, CanPlaceAllFailsForAShapeThatNeverFits) {
    // A checkerboard never frees a 3 x 3 block for dots that complete nothing.
    EXPECT_FALSE(Solver::CanPlaceAll(0xAA55AA55AA55AA55ull, Get("dot"), Get("dot"), Get("square3")));
    EXPECT_TRUE(Solver::CanPlaceAll(0, Get("square3"), Get("square3"), Get("square3")));
}
