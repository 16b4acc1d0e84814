#include "core/Generator.h"

#include <cassert>
#include <utility>

#include "core/Shapes.h"
#include "core/Solver.h"

namespace tilewick::core::Generator {
namespace {

constexpr double RepeatFamilyFactor = 0.3;
constexpr int32_t MaxRolls = 60;
constexpr int32_t MaxSolverRuns = 8;
constexpr int32_t MaxOpeningRolls = 200;
constexpr int32_t MaxOpeningChecks = 24;
constexpr size_t CatalogueCapacity = 64;

const ShapeDef& ShapeIn(const Hand& tray, size_t slot) {
    return *tray[slot]->Shape();
}

Piece PickPiece(Rng& rng, std::span<const ShapeDef* const> shapes, Families& families, int32_t paletteSize,
                PieceSerials& serials) {
    const ShapeDef* shape = PickShape(rng, shapes, families);
    families.Add(shape->Family);
    const int32_t color = rng.NextInt(paletteSize) + 1;
    return MakePiece(shape, color, serials);
}

}  // namespace

bool Families::Contains(std::string_view family) const {
    for (size_t i = 0; i < _count; ++i) {
        if (_items[i] == family) return true;
    }
    return false;
}

Piece MakePiece(const ShapeDef* shape, int32_t color, PieceSerials& serials) {
    return Piece(serials.Next(), shape, color);
}

const ShapeDef* PickShape(Rng& rng, std::span<const ShapeDef* const> shapes, const Families& families) {
    auto weight = [&families](const ShapeDef* s) {
        return families.Contains(s->Family) ? s->Weight * RepeatFamilyFactor : s->Weight;
    };
    return rng.PickWeighted(shapes, weight);
}

Hand RollHand(Rng& rng, int32_t paletteSize, PieceSerials& serials) {
    Families families;
    Hand tray;
    for (auto& slot : tray) slot = PickPiece(rng, Shapes::All(), families, paletteSize, serials);
    return tray;
}

bool EachFitsAlone(Bitboard bits, const Hand& tray) {
    for (size_t slot = 0; slot < tray.size(); ++slot) {
        if (!Solver::Fits(bits, ShapeIn(tray, slot))) return false;
    }
    return true;
}

bool CanPlaceBoth(Bitboard bits, const ShapeDef& a, const ShapeDef& b) {
    for (Bitboard p : a.Placements) {
        if ((bits & p) == 0 && Solver::Fits(Solver::ClearLines(bits | p), b)) return true;
    }
    for (Bitboard q : b.Placements) {
        if ((bits & q) == 0 && Solver::Fits(Solver::ClearLines(bits | q), a)) return true;
    }
    return false;
}

bool NoFatalFirstMove(Bitboard bits, const Hand& tray) {
    for (size_t i = 0; i < 3; ++i) {
        const ShapeDef& first = ShapeIn(tray, i);
        const ShapeDef& second = ShapeIn(tray, (i + 1) % 3);
        const ShapeDef& third = ShapeIn(tray, (i + 2) % 3);
        for (Bitboard p : first.Placements) {
            if ((bits & p) != 0) continue;
            if (!CanPlaceBoth(Solver::ClearLines(bits | p), second, third)) return false;
        }
    }
    return true;
}

Bitboard ImaginedLanding(Bitboard bits, const ShapeDef& shape, Rng& rng) {
    Bitboard best = 0;
    int32_t bestLines = -1;
    int32_t ties = 0;
    for (Bitboard p : shape.Placements) {
        if ((bits & p) != 0) continue;
        const int32_t n = Solver::LinesCompleted(bits | p);
        if (n > bestLines) {
            best = p;
            bestLines = n;
            ties = 1;
        } else if (n == bestLines) {
            ties += 1;
            if (rng.NextInt(ties) == 0) best = p;
        }
    }
    return best;
}

Hand BuildPlayableHand(Bitboard bits, Rng& rng, int32_t paletteSize, PieceSerials& serials) {
    std::array<std::optional<Piece>, HandSize> pieces;
    size_t count = 0;
    Families families;

    // Build pieces one by one on a board that imagines where each lands, so that each piece still has
    // room after the ones built before it.
    for (int step = 0; step < HandSize; ++step) {
        std::array<const ShapeDef*, CatalogueCapacity> candidates{};
        size_t candidateCount = 0;
        for (const ShapeDef* shape : Shapes::All()) {
            if (Solver::Fits(bits, *shape)) candidates[candidateCount++] = shape;
        }
        if (candidateCount == 0) break;
        const ShapeDef* shape = PickShape(rng, std::span(candidates.data(), candidateCount), families);
        bits = Solver::ClearLines(bits | ImaginedLanding(bits, *shape, rng));
        families.Add(shape->Family);
        const int32_t color = rng.NextInt(paletteSize) + 1;
        pieces[count++] = MakePiece(shape, color, serials);
    }

    // No room left on the imagined board: fill up unchecked.
    while (count < HandSize) pieces[count++] = PickPiece(rng, Shapes::All(), families, paletteSize, serials);

    // Fisher-Yates from the end hides the build order.
    for (int32_t i = HandSize - 1; i >= 1; --i) {
        const int32_t j = rng.NextInt(i + 1);
        std::swap(pieces[static_cast<size_t>(i)], pieces[static_cast<size_t>(j)]);
    }
    return pieces;
}

Hand DrawHand(const Board& board, Rng& rng, int32_t paletteSize, PieceSerials& serials) {
    const Bitboard bits = Solver::ToBits(board);
    if (bits == Solver::FullBoard) return RollHand(rng, paletteSize, serials);

    int32_t rolls = 0;
    int32_t solverRuns = 0;
    do {
        Hand tray = RollHand(rng, paletteSize, serials);
        if (EachFitsAlone(bits, tray)) {
            if (Solver::CanPlaceAll(bits, ShapeIn(tray, 0), ShapeIn(tray, 1), ShapeIn(tray, 2))) return tray;
            solverRuns += 1;
        }
        rolls += 1;
    } while (rolls < MaxRolls && solverRuns < MaxSolverRuns);
    return BuildPlayableHand(bits, rng, paletteSize, serials);
}

Hand DrawOpeningHand(const Board& board, Rng& rng, int32_t paletteSize, PieceSerials& serials) {
    const Bitboard bits = Solver::ToBits(board);
    if (bits == Solver::FullBoard) return RollHand(rng, paletteSize, serials);

    int32_t rolls = 0;
    int32_t checks = 0;
    do {
        Hand tray = RollHand(rng, paletteSize, serials);
        if (EachFitsAlone(bits, tray)) {
            if (NoFatalFirstMove(bits, tray)) return tray;
            checks += 1;
        }
        rolls += 1;
    } while (rolls < MaxOpeningRolls && checks < MaxOpeningChecks);
    return DrawHand(board, rng, paletteSize, serials);
}

}  // namespace tilewick::core::Generator
