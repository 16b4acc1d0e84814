#include "core/Solver.h"

#include <array>

namespace tilewick::core::Solver {
namespace {

constexpr int32_t Size = 8;

constexpr std::array<Bitboard, Size> BuildRowMasks() {
    std::array<Bitboard, Size> masks{};
    for (int32_t r = 0; r < Size; ++r) masks[static_cast<size_t>(r)] = Bitboard{0xFF} << (8 * r);
    return masks;
}

constexpr std::array<Bitboard, Size> BuildColMasks() {
    std::array<Bitboard, Size> masks{};
    for (int32_t c = 0; c < Size; ++c) masks[static_cast<size_t>(c)] = Bitboard{0x0101010101010101} << c;
    return masks;
}

constexpr std::array<Bitboard, Size> RowMasks = BuildRowMasks();
constexpr std::array<Bitboard, Size> ColMasks = BuildColMasks();
constexpr std::array<std::array<int, 3>, 6> Orders = {
    {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};

using Sequence = std::array<const ShapeDef*, 3>;

bool PlaceInOrder(Bitboard board, const Sequence& sequence, size_t depth) {
    const ShapeDef& shape = *sequence[depth];
    for (Bitboard p : shape.Placements) {
        if ((board & p) != 0) continue;
        if (depth == sequence.size() - 1) return true;
        if (PlaceInOrder(ClearLines(board | p), sequence, depth + 1)) return true;
    }
    return false;
}

}  // namespace

Bitboard ToBits(const Board& board) {
    Bitboard bits = 0;
    for (size_t i = 0; i < board.size(); ++i) {
        if (board[i] != 0) bits |= Bitboard{1} << i;
    }
    return bits;
}

bool Fits(Bitboard board, const ShapeDef& shape) {
    for (Bitboard p : shape.Placements) {
        if ((board & p) == 0) return true;
    }
    return false;
}

Bitboard ClearLines(Bitboard board) {
    Bitboard full = 0;
    for (size_t i = 0; i < Size; ++i) {
        if ((RowMasks[i] & ~board) == 0) full |= RowMasks[i];
        if ((ColMasks[i] & ~board) == 0) full |= ColMasks[i];
    }
    return board & ~full;
}

int32_t LinesCompleted(Bitboard board) {
    int32_t lines = 0;
    for (size_t i = 0; i < Size; ++i) {
        if ((RowMasks[i] & ~board) == 0) ++lines;
        if ((ColMasks[i] & ~board) == 0) ++lines;
    }
    return lines;
}

bool CanPlaceAll(Bitboard board, const ShapeDef& a, const ShapeDef& b, const ShapeDef& c) {
    const Sequence shapes = {&a, &b, &c};
    std::array<Sequence, Orders.size()> tried{};
    size_t triedCount = 0;
    for (const auto& order : Orders) {
        const Sequence sequence = {shapes[static_cast<size_t>(order[0])],
                                   shapes[static_cast<size_t>(order[1])],
                                   shapes[static_cast<size_t>(order[2])]};
        bool seen = false;
        for (size_t i = 0; i < triedCount && !seen; ++i) seen = tried[i] == sequence;
        if (seen) continue;
        tried[triedCount++] = sequence;
        if (PlaceInOrder(board, sequence, 0)) return true;
    }
    return false;
}

}  // namespace tilewick::core::Solver
