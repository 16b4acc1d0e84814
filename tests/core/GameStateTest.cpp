/*
 * Plays whole moves through the game state and checks what each one reports and leaves behind:
 * score, combo, cleared cells and colours, tray and serial numbers. Most tests start from a given
 * board and tray, so the first moves are fully known; once the third piece is placed the tray is
 * drawn by the game, and later moves have to be searched for. The rest cover new games from a
 * seed, which must be playable and repeatable.
 */
#include "core/GameState.h"

#include <gtest/gtest.h>

#include "core/BoardRules.h"
#include "core/Shapes.h"
#include "tests/core/BoardText.h"

using namespace tilewick::core;
using tilewick::core::testing::BoardFromRows;

namespace {

constexpr int32_t Palette = 7;

// The pieces made here all carry serial number 900, so anything the game draws later can be
// recognised by a higher one.
Piece P(const char* id, int32_t color = 2) {
    return Piece(900, Shapes::Find(id), color);
}

struct Move {
    int32_t slot, col, row;
};

// The first legal move (slot, then row, then column) that clears exactly `lines` lines, tried on copies.
std::optional<Move> FindMove(const GameState& game, int32_t lines) {
    for (int32_t slot = 0; slot < 3; ++slot) {
        for (int32_t row = 0; row < 8; ++row) {
            for (int32_t col = 0; col < 8; ++col) {
                if (!game.CanPlace(slot, col, row)) continue;
                GameState trial = game;
                if (trial.Place(slot, col, row)->Clears->Lines() == lines) return Move{slot, col, row};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

TEST(GameState, ComboRunsThroughItsGraceMoves) {
    GameState game(17, Palette,
                   BoardFromRows({"........", "........", "........", "........", "#######.", "#######.",
                                  "#######.", "#######."}),
                   Hand{P("dot"), P("dot"), P("bar2v")});
    struct Step {
        int32_t lines, combo, movesLeft, multiplier;
    };
    // The combo counts clearing moves, not lines: the two-line clear raises it from 1 to 2. A
    // clear resets the grace to 3 and a quiet move uses up one. When the third quiet move in a row
    // brings it to 0, the combo ends and the multiplier falls back to 1, so the last clear starts
    // again at 1.
    const Step table[] = {{1, 1, 3, 1}, {0, 1, 2, 1}, {2, 2, 3, 2}, {0, 2, 2, 2},
                          {0, 2, 1, 2}, {0, 0, 0, 1}, {1, 1, 3, 1}};
    // The dot at column 7 completes row 7, the second dot completes nothing, and the upright bar
    // completes rows 5 and 6 together. Row 4 stays one cell short, which helps the search find the
    // final single-line clear.
    const std::optional<Move> opening[] = {Move{0, 7, 7}, Move{1, 0, 0}, Move{2, 7, 5}};
    for (size_t i = 0; i < std::size(table); ++i) {
        const std::optional<Move> move = i < 3 ? opening[i] : FindMove(game, table[i].lines);
        ASSERT_TRUE(move) << "no move clearing " << table[i].lines << " at step " << i + 1;
        const std::optional<MoveResult> result = game.Place(move->slot, move->col, move->row);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->Clears->Lines(), table[i].lines) << "move " << i + 1;
        EXPECT_EQ(result->Combo, table[i].combo) << "move " << i + 1;
        EXPECT_EQ(game.Combo(), table[i].combo) << "move " << i + 1;
        EXPECT_EQ(game.ComboMovesLeft(), table[i].movesLeft) << "move " << i + 1;
        EXPECT_EQ(result->Score.Multiplier, table[i].multiplier) << "move " << i + 1;
    }
    // The best combo outlives the one that lapsed, and the total is 1 + 2 + 1 lines.
    EXPECT_EQ(game.BestCombo(), 2);
    EXPECT_EQ(game.Lines(), 4);
}

TEST(GameState, QuietMoveScoresItsCells) {
    GameState game(1, Palette, Board{}, Hand{P("t-up"), P("dot"), P("dot")});
    const auto result = game.Place(0, 2, 2);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Clears, ClearResult::None());
    EXPECT_TRUE(result->ClearedColors.empty());
    EXPECT_EQ(result->PlacedCells, std::vector<int32_t>({18, 19, 20, 27}));
    // With no clear, the score is one point for each of the four cells placed.
    EXPECT_EQ(result->Score.Total, 4);
    EXPECT_EQ(game.Score(), 4);
    EXPECT_EQ(game.Combo(), 0);
    EXPECT_EQ(game.ComboMovesLeft(), 0);
    // An emptied slot stays empty while other pieces remain in the tray.
    EXPECT_FALSE(result->TrayRefilled);
    EXPECT_FALSE(game.Hand()[0].has_value());
}

TEST(GameState, RowAndColumnTogether) {
    const Board board = BoardFromRows(
        {".......3", ".......3", ".......3", "4444444.", ".......3", ".......3", ".......3", ".......3"});
    GameState game(1, Palette, board, Hand{P("dot", 6), P("dot"), P("dot")});
    const auto result = game.Place(0, 7, 3);
    ASSERT_TRUE(result);
    EXPECT_EQ(game.Lines(), 2);
    EXPECT_EQ(result->Clears->Cells.size(), 15u);
    ASSERT_EQ(result->ClearedColors.size(), 15u);
    // Colours run parallel to the cleared cells: entries 0 to 7 are row 3 from left to right, so
    // the dot at column 7 is entry 7, and entry 8 is the top of column 7. They have to be read
    // after the piece lands but before the cells are emptied.
    EXPECT_EQ(result->ClearedColors[0], 4);
    EXPECT_EQ(result->ClearedColors[7], 6);  // the placed dot shows the piece's colour
    EXPECT_EQ(result->ClearedColors[8], 3);
    EXPECT_TRUE(result->AllClear);
}

TEST(GameState, AllClearScoresItsBonusAndCounts) {
    const Board board = BoardFromRows(
        {"........", "........", "........", "........", "........", "........", "555555..", "555555.."});
    GameState game(1, Palette, board, Hand{P("square2"), P("dot"), P("dot")});
    // The square fills the last two columns of rows 6 and 7. Those rows hold the only tiles, so
    // clearing both leaves the board empty.
    const auto result = game.Place(0, 6, 6);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->AllClear);
    EXPECT_EQ(result->Score, MoveScore(4, 400, 400, 404, 1));
    EXPECT_EQ(game.AllClears(), 1);
    EXPECT_EQ(game.Board(), Board{});
}

TEST(GameState, ThirdPieceRefillsTheTray) {
    GameState game(3, Palette, Board{}, Hand{P("dot"), P("dot"), P("dot")});
    // Slots are played out of order to show that the refill depends on all three being used, not
    // on which one goes last.
    ASSERT_TRUE(game.Place(2, 0, 0));
    ASSERT_TRUE(game.Place(0, 1, 0));
    const auto result = game.Place(1, 2, 0);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->TrayRefilled);
    EXPECT_EQ(result->Slot, 1);
    for (const auto& piece : game.Hand()) {
        ASSERT_TRUE(piece.has_value());
        EXPECT_GT(piece->Uid(), 900) << "numbered after the given tray's pieces";
    }
    EXPECT_FALSE(result->GameOver);
}

TEST(GameState, EachGameNumbersItsPiecesAfterTheLastGame) {
    const GameState first(1, Palette);
    const GameState second(2, Palette, first.LastUid());
    // Carried over from the first game to the second, so the serial numbers must keep rising
    // across both trays.
    int32_t previous = 0;
    for (const GameState* game : {&first, &second}) {
        for (const auto& piece : game->Hand()) {
            ASSERT_TRUE(piece.has_value());
            EXPECT_GT(piece->Uid(), previous);
            EXPECT_LE(piece->Uid(), game->LastUid());
            previous = piece->Uid();
        }
    }
    EXPECT_EQ(GameState(1, Palette).Hand()[0]->Uid(), first.Hand()[0]->Uid()) << "nothing kept between games";
}

TEST(GameState, RefusedMovesChangeNothing) {
    GameState game(3, Palette, Board{}, Hand{P("bar5h"), std::nullopt, P("dot")});
    const Board board = game.Board();
    // In turn: a slot below the range, one above it, an empty slot, a five-wide bar that would
    // reach column 8, and a negative row.
    for (const Move& m : {Move{-1, 0, 0}, Move{3, 0, 0}, Move{1, 0, 0}, Move{0, 4, 0}, Move{0, 0, -1}}) {
        EXPECT_FALSE(game.CanPlace(m.slot, m.col, m.row));
        EXPECT_FALSE(game.Place(m.slot, m.col, m.row)) << m.slot << "," << m.col << "," << m.row;
    }
    EXPECT_EQ(game.Board(), board);
    EXPECT_EQ(game.Score(), 0);
    EXPECT_TRUE(game.Hand()[0].has_value());
}

TEST(GameState, OverFromTheStartAcceptsNothing) {
    Board board = tilewick::core::testing::FullBoard();
    // One free cell cannot take any of the three pieces, so the game is over on construction. The
    // rows that are already full in the given board stay as they are, as the last check shows.
    board[0] = 0;
    GameState game(3, Palette, board, Hand{P("bar2h"), P("bar2v"), P("square2")});
    EXPECT_TRUE(game.IsOver());
    for (int32_t slot = 0; slot < 3; ++slot) EXPECT_FALSE(game.Place(slot, 0, 0));
    EXPECT_EQ(game.Board(), board);
}

TEST(GameState, NewGameFromASeed) {
    // The seeds include 0 and a value above INT32_MAX, which must come back from Seed() unchanged.
    for (uint32_t seed : {0u, 1u, 99u, 4000000000u}) {
        GameState game(seed, Palette);
        EXPECT_EQ(game.Seed(), seed);
        EXPECT_FALSE(game.IsOver());
        for (const auto& piece : game.Hand()) EXPECT_TRUE(piece.has_value());
        EXPECT_EQ(BoardRules::FindClears(game.Board())->Lines(), 0);
    }
}

TEST(GameState, SameSeedAndMovesGiveTheSameGame) {
    GameState a(123456, Palette), b(123456, Palette);
    for (int moves = 0; moves < 300 && !a.IsOver(); ++moves) {
        ASSERT_EQ(a.Board(), b.Board());
        // Moves are chosen by looking at one game only and then played in both, so any drift shows
        // up as a refused move or a mismatch. Quiet moves are preferred, with a single-line clear
        // as the fallback; if neither exists, the run stops early.
        const std::optional<Move> move = FindMove(a, 0) ? FindMove(a, 0) : FindMove(a, 1);
        if (!move) break;
        const auto ra = a.Place(move->slot, move->col, move->row);
        const auto rb = b.Place(move->slot, move->col, move->row);
        ASSERT_TRUE(ra && rb);
        EXPECT_EQ(ra->Score, rb->Score);
        // Trays are compared after each move, so a difference in the drawn pieces is caught at the
        // refill and not only once it alters the board.
        for (size_t slot = 0; slot < 3; ++slot) {
            ASSERT_EQ(a.Hand()[slot].has_value(), b.Hand()[slot].has_value());
            if (a.Hand()[slot]) {
                EXPECT_EQ(a.Hand()[slot]->Shape(), b.Hand()[slot]->Shape());
                EXPECT_EQ(a.Hand()[slot]->Color(), b.Hand()[slot]->Color());
            }
        }
    }
    EXPECT_EQ(a.Score(), b.Score());
    EXPECT_EQ(a.Board(), b.Board());
}
