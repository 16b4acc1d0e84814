#include "core/Generator.h"

#include <gtest/gtest.h>

#include <array>

#include "core/Shapes.h"
#include "core/Solver.h"
#include "tests/core/BoardText.h"
#include "tests/core/ReferenceRules.h"

using namespace tilewick::core;

namespace {

constexpr int32_t Palette = 7;

const ShapeDef& Get(std::string_view id) {
    return *Shapes::Find(id);
}

// The generator's next value, without disturbing it.
double Peek(Rng rng) {
    return rng.Next();
}

Hand TrayOf(std::initializer_list<const char*> ids) {
    Hand tray;
    size_t slot = 0;
    for (const char* id : ids) tray[slot++] = Piece(0, &Get(id), 1);
    return tray;
}

// Judged by the cell-by-cell rules, not by the solver the generator itself relies on.
bool PlaysOut(const Board& board, const Hand& tray) {
    const std::array shapes = {tray[0]->Shape(), tray[1]->Shape(), tray[2]->Shape()};
    return reference::CanPlaceAll(reference::FromBits(Solver::ToBits(board)), shapes);
}

}  // namespace

TEST(Generator, EmptyBoardTakesTheFirstRollAfterSixDraws) {
    Rng rng(42);
    Rng reference(42);
    const int32_t uidBefore = 40;
    PieceSerials serials(uidBefore);
    const Hand tray = Generator::DrawHand(Board{}, rng, Palette, serials);
    for (int i = 0; i < 6; ++i) reference.Next();
    EXPECT_EQ(Peek(rng), Peek(reference));
    EXPECT_EQ(serials.Last(), uidBefore + 3);
    for (size_t slot = 0; slot < 3; ++slot) {
        ASSERT_TRUE(tray[slot].has_value());
        EXPECT_EQ(tray[slot]->Uid(), uidBefore + 1 + static_cast<int32_t>(slot));
        EXPECT_GE(tray[slot]->Color(), 1);
        EXPECT_LE(tray[slot]->Color(), Palette);
    }
}

TEST(Generator, FullBoardGetsAnUncheckedRoll) {
    const Board full = tilewick::core::testing::FullBoard();
    for (auto draw : {&Generator::DrawHand, &Generator::DrawOpeningHand}) {
        Rng rng(5), reference(5);
        PieceSerials serials;
        const Hand tray = draw(full, rng, Palette, serials);
        const Hand rolled = Generator::RollHand(reference, Palette, serials);
        for (size_t slot = 0; slot < 3; ++slot) {
            ASSERT_TRUE(tray[slot].has_value());
            EXPECT_EQ(tray[slot]->Shape(), rolled[slot]->Shape());
            EXPECT_EQ(tray[slot]->Color(), rolled[slot]->Color());
        }
        EXPECT_EQ(Peek(rng), Peek(reference));
    }
}

TEST(Generator, RejectedRollsStillUseSerialNumbers) {
    // Only a dot fits: most rolls are rejected, each costing three serial numbers.
    Board board = tilewick::core::testing::FullBoard();
    board[0] = 0;
    board[9] = 0;
    Rng rng(7);
    PieceSerials serials;
    Generator::DrawHand(board, rng, Palette, serials);
    const int32_t used = serials.Last();
    EXPECT_GT(used, 3);
    EXPECT_EQ(used % 3, 0);
}

TEST(Generator, RepeatedFamilyWeighsThirtyPercentOnce) {
    // With "t" in the tray the draw walks weights whose total is 86.2 - 8.8 + 2.64.
    double total = 0;
    std::vector<double> weights;
    for (const ShapeDef* shape : Shapes::All()) {
        weights.push_back(shape->Family == "t" ? shape->Weight * 0.3 : shape->Weight);
        total += weights.back();
    }
    EXPECT_EQ(total, 80.03999999999996);

    Generator::Families once;
    once.Add("t");
    Generator::Families twice;
    twice.Add("t");
    twice.Add("t");
    for (uint32_t seed = 0; seed < 300; ++seed) {
        double r = total * Peek(Rng(seed));
        size_t expected = weights.size() - 1;
        for (size_t i = 0; i < weights.size(); ++i) {
            r -= weights[i];
            if (r <= 0) {
                expected = i;
                break;
            }
        }
        Rng a(seed), b(seed);
        EXPECT_EQ(Generator::PickShape(a, Shapes::All(), once), Shapes::All()[expected]) << seed;
        EXPECT_EQ(Generator::PickShape(b, Shapes::All(), twice), Shapes::All()[expected]) << seed;
    }
}

TEST(Generator, BuildPlayableHandWithoutRoomRollsThenShuffles) {
    Rng rng(11), reference(11);
    PieceSerials serials;
    const Hand tray = Generator::BuildPlayableHand(Solver::FullBoard, rng, Palette, serials);

    // Replay: three unchecked pieces from the whole catalogue, then j over 3 and over 2.
    Generator::Families families;
    std::vector<std::pair<const ShapeDef*, int32_t>> built;
    for (int i = 0; i < 3; ++i) {
        const ShapeDef* shape = Generator::PickShape(reference, Shapes::All(), families);
        families.Add(shape->Family);
        built.emplace_back(shape, reference.NextInt(Palette) + 1);
    }
    std::swap(built[2], built[static_cast<size_t>(reference.NextInt(3))]);
    std::swap(built[1], built[static_cast<size_t>(reference.NextInt(2))]);

    EXPECT_EQ(Peek(rng), Peek(reference));
    EXPECT_EQ(serials.Last(), 3);
    for (size_t slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(tray[slot]->Shape(), built[slot].first);
        EXPECT_EQ(tray[slot]->Color(), built[slot].second);
    }
}

TEST(Generator, BuildPlayableHandPlaysOutOnCrowdedBoards) {
    // Boards where random rolls keep failing: the constructive tray must still fit, in build order.
    const Board crowded = tilewick::core::testing::BoardFromRows(
        {"##.#####", "#.######", "###.####", "######.#", "#.######", "####.###", "##.####.", "#####.##"});
    for (uint32_t seed = 0; seed < 50; ++seed) {
        Rng rng(seed);
        PieceSerials serials;
        const Hand tray = Generator::BuildPlayableHand(Solver::ToBits(crowded), rng, Palette, serials);
        EXPECT_TRUE(PlaysOut(crowded, tray)) << seed;
    }
}

TEST(Generator, ImaginedLandingForADotOnAnEmptyBoardIsUniform) {
    Rng rng(3), reference(3);
    const Bitboard landing = Generator::ImaginedLanding(0, Get("dot"), rng);
    // All 64 placements tie; the reservoir draws once for each of the last 63.
    Bitboard expected = 1;
    for (int32_t ties = 2; ties <= 64; ++ties) {
        if (reference.NextInt(ties) == 0) expected = Bitboard{1} << (ties - 1);
    }
    EXPECT_EQ(landing, expected);
    EXPECT_EQ(Peek(rng), Peek(reference));
}

TEST(Generator, ImaginedLandingPrefersTheMostLines) {
    // Row 7 lacks only cell 63: the dot's unique best spot, chosen without any draw.
    Bitboard board = Bitboard{0x7F} << 56;
    Rng rng(9), reference(9);
    EXPECT_EQ(Generator::ImaginedLanding(board, Get("dot"), rng), Bitboard{1} << 63);
    // Draws happen only for ties with the best so far: cells 0..62 tie at 0 lines first.
    for (int32_t ties = 2; ties <= 56; ++ties) reference.NextInt(ties);
    EXPECT_EQ(Peek(rng), Peek(reference));
}

TEST(Generator, OpeningTraySurvivesEveryFirstMove) {
    // A checkerboard (no line can complete) with one free 3 x 3 block: a dot dropped into the block
    // first leaves square3 nowhere to go, though square3 first plays the tray out.
    const Bitboard bits = 0xAA55AA55AA55AA55ull & ~Bitboard{0x070707};
    const Hand tray = TrayOf({"square3", "dot", "dot"});
    EXPECT_TRUE(Generator::EachFitsAlone(bits, tray));
    EXPECT_TRUE(reference::CanPlaceAll(reference::FromBits(bits),
                                       std::array{&Get("square3"), &Get("dot"), &Get("dot")}));
    EXPECT_FALSE(Generator::NoFatalFirstMove(bits, tray));
    EXPECT_TRUE(Generator::NoFatalFirstMove(0, tray));
}

TEST(Generator, CanPlaceBothTriesEitherOrder) {
    // bar3h fits nowhere at first; bar2h in the gap clears row 0 and columns 0 and 1, then bar3h fits.
    Board board = tilewick::core::testing::FullBoard();
    board[0] = board[1] = 0;
    board[20] = 0;
    const Bitboard bits = Solver::ToBits(board);
    EXPECT_FALSE(Solver::Fits(bits, Get("bar3h")));
    EXPECT_TRUE(Generator::CanPlaceBoth(bits, Get("bar3h"), Get("bar2h")));
    // On a checkerboard no placement completes a line and no two free cells touch.
    EXPECT_FALSE(Generator::CanPlaceBoth(0xAA55AA55AA55AA55ull, Get("dot"), Get("bar2h")));
    EXPECT_TRUE(Generator::CanPlaceBoth(0xAA55AA55AA55AA55ull, Get("dot"), Get("dot")));
}

TEST(Generator, DrawnTraysCanBePlayedOut) {
    const Board board = tilewick::core::testing::BoardFromRows(
        {"........", "..##....", "..##..#.", "#.######", "###.####", "#####.##", ".#######", "########"});
    for (uint32_t seed = 0; seed < 40; ++seed) {
        Rng rng(seed);
        PieceSerials serials;
        const Hand tray = Generator::DrawHand(board, rng, Palette, serials);
        EXPECT_TRUE(PlaysOut(board, tray)) << seed;
        Rng opening(seed);
        const Hand first = Generator::DrawOpeningHand(board, opening, Palette, serials);
        EXPECT_TRUE(Generator::EachFitsAlone(Solver::ToBits(board), first)) << seed;
    }
}
