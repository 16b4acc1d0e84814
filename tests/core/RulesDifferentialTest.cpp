// The bitboard solver and the shapes' placement masks against the plain cell-by-cell rules of
// ReferenceRules.h, on many random boards: each board with three random shapes, every origin of each
// shape, the lines it clears, and whether all three can be placed.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <sstream>
#include <string>

#include "core/Generator.h"
#include "core/Shapes.h"
#include "core/Solver.h"
#include "tests/core/ReferenceRules.h"

using namespace tilewick::core;

namespace {

constexpr int32_t Boards = 100000;
constexpr uint64_t Seed = 20240611;
constexpr int64_t MismatchesShown = 5;

// Boards from sparse to crowded, most with a few lines one cell short of full so that placements
// complete lines (a game's boards never hold a full line, but the rules take any board).
class RandomBoards {
public:
    Bitboard Next() {
        const Bitboard w1 = _random();
        const Bitboard w2 = _random();
        const Bitboard w3 = _random();
        // Each cell filled with a chance of 25, 37.5, 50, 62.5 or 75 %.
        const std::array<Bitboard, 5> densities = {w1 & w2, (w1 | w2) & w3, w1, (w1 & w2) | w3, w1 | w2};
        Bitboard bits = densities[static_cast<size_t>(Below(densities.size()))];
        const int32_t nearlyFull = Below(4);
        for (int32_t k = 0; k < nearlyFull; ++k) {
            const int32_t line = Below(8);
            const int32_t gap = Below(8);
            const bool isRow = Below(2) == 0;
            for (int32_t j = 0; j < 8; ++j) {
                const int32_t cell = isRow ? line * 8 + j : j * 8 + line;
                if (j == gap) {
                    bits &= ~(Bitboard{1} << cell);
                } else {
                    bits |= Bitboard{1} << cell;
                }
            }
        }
        return bits;
    }

    const ShapeDef& NextShape() { return *Shapes::All()[static_cast<size_t>(Below(Shapes::All().size()))]; }

private:
    int32_t Below(size_t count) {
        return std::uniform_int_distribution<int32_t>(0, static_cast<int32_t>(count) - 1)(_random);
    }

    std::mt19937_64 _random{Seed};
};

class Mismatches {
public:
    void Add(Bitboard bits, const std::string& what) {
        if (++_count > MismatchesShown) return;
        _text << "board 0x" << std::hex << bits << std::dec << ": " << what << "\n";
    }
    int64_t Count() const { return _count; }
    std::string Text() const { return _text.str(); }

private:
    int64_t _count = 0;
    std::ostringstream _text;
};

// The mask holds the shape's cells with its top-left corner on (x, y), and nothing else.
bool CoversTheShapeAt(Bitboard mask, const ShapeDef& shape, int32_t x, int32_t y) {
    for (const Cell& cell : shape.Cells) {
        const Bitboard bit = Bitboard{1} << ((y + cell.Row) * 8 + x + cell.Col);
        if ((mask & bit) == 0) return false;
        mask &= ~bit;
    }
    return mask == 0;
}

// Origin (x, y) inside the board: its mask fits exactly where the cells fit and fills the same cells.
void ComparePlacements(Bitboard bits, const reference::Cells& cells, const ShapeDef& shape, Mismatches& out) {
    bool anyFits = false;
    for (int32_t y = 0; y <= 8 - shape.Height; ++y) {
        for (int32_t x = 0; x <= 8 - shape.Width; ++x) {
            const Bitboard mask = shape.Placements[static_cast<size_t>(y * (9 - shape.Width) + x)];
            const bool fits = reference::CanPut(cells, shape, x, y);
            anyFits = anyFits || fits;
            if (((bits & mask) == 0) != fits) {
                out.Add(bits, shape.Id + " at " + std::to_string(x) + "," + std::to_string(y) +
                                  ": the mask says " + (fits ? "taken" : "free"));
            } else if (!CoversTheShapeAt(mask, shape, x, y)) {
                out.Add(bits, shape.Id + " at " + std::to_string(x) + "," + std::to_string(y) +
                                  ": the mask fills other cells");
            }
        }
    }
    if (Solver::Fits(bits, shape) != anyFits) out.Add(bits, "Fits(" + shape.Id + ")");
}

void CompareClears(Bitboard bits, const reference::Cells& cells, Mismatches& out) {
    if (Solver::ClearLines(bits) != reference::ToBits(reference::ClearFullLines(cells)))
        out.Add(bits, "ClearLines");
    if (Solver::LinesCompleted(bits) != reference::FindFullLines(cells).Count)
        out.Add(bits, "LinesCompleted");
}

TEST(RulesDifferential, SolverAndMasksAgreeWithTheCellByCellRules) {
    RandomBoards boards;
    Mismatches mismatches;
    int32_t playable = 0;
    int32_t lineBoards = 0;
    for (int32_t i = 0; i < Boards; ++i) {
        const Bitboard bits = boards.Next();
        const reference::Cells cells = reference::FromBits(bits);
        const ShapeDef& a = boards.NextShape();
        const ShapeDef& b = boards.NextShape();
        const ShapeDef& c = boards.NextShape();
        CompareClears(bits, cells, mismatches);
        for (const ShapeDef* shape : {&a, &b, &c}) {
            ComparePlacements(bits, cells, *shape, mismatches);
            // The board after the shape's first placement: often one with full lines.
            for (Bitboard mask : shape->Placements) {
                if ((bits & mask) != 0) continue;
                const reference::Cells placed = reference::FromBits(bits | mask);
                lineBoards += reference::FindFullLines(placed).Count > 0 ? 1 : 0;
                CompareClears(bits | mask, placed, mismatches);
                break;
            }
        }
        const bool all = reference::CanPlaceAll(cells, std::array{&a, &b, &c});
        playable += all ? 1 : 0;
        if (Solver::CanPlaceAll(bits, a, b, c) != all)
            mismatches.Add(bits, "CanPlaceAll(" + a.Id + ", " + b.Id + ", " + c.Id + ")");
        if (Generator::CanPlaceBoth(bits, a, b) != reference::CanPlaceAll(cells, std::array{&a, &b}))
            mismatches.Add(bits, "CanPlaceBoth(" + a.Id + ", " + b.Id + ")");
    }
    EXPECT_EQ(mismatches.Count(), 0) << mismatches.Text();
    // Both answers, and lines to clear, come up often enough to mean something.
    EXPECT_GT(playable, Boards / 10);
    EXPECT_LT(playable, Boards - Boards / 10);
    EXPECT_GT(lineBoards, Boards / 10);
}

}  // namespace
