/*
 * Works on a 64-entry array where cell (col, row) has index row * 8 + col, the same number as its
 * bit in a Bitboard, so FromBits and ToBits copy index for index. CanPlaceAll is the search on
 * top: it tries origins with CanPut, applies Put and then ClearFullLines, and calls itself with
 * the shapes left over until Fits settles the last one. Put and ClearFullLines take their board by
 * value, so each branch starts from an unchanged one.
 */
#include "tests/core/ReferenceRules.h"

namespace tilewick::core::reference {

bool Filled(const Cells& cells, int32_t col, int32_t row) {
    return cells[static_cast<size_t>(row * 8 + col)];
}

Cells FromBits(Bitboard bits) {
    Cells cells{};
    for (int32_t i = 0; i < 64; ++i) cells[static_cast<size_t>(i)] = ((bits >> i) & 1u) != 0;
    return cells;
}

Bitboard ToBits(const Cells& cells) {
    Bitboard bits = 0;
    for (int32_t i = 0; i < 64; ++i) {
        if (cells[static_cast<size_t>(i)]) bits |= Bitboard{1} << i;
    }
    return bits;
}

bool CanPut(const Cells& cells, const ShapeDef& shape, int32_t col, int32_t row) {
    for (const Cell& cell : shape.Cells) {
        const int32_t c = col + cell.Col;
        const int32_t r = row + cell.Row;
        // The bounds go first: column 8 of row 0 would otherwise read index 8, which is column 0
        // of row 1.
        if (c < 0 || c >= 8 || r < 0 || r >= 8 || Filled(cells, c, r)) return false;
    }
    return true;
}

// Checks nothing itself, so CanPut must already hold for the same origin.
Cells Put(Cells cells, const ShapeDef& shape, int32_t col, int32_t row) {
    for (const Cell& cell : shape.Cells)
        cells[static_cast<size_t>((row + cell.Row) * 8 + col + cell.Col)] = true;
    return cells;
}

FullLines FindFullLines(const Cells& cells) {
    FullLines lines;
    for (int32_t i = 0; i < 8; ++i) {
        int32_t inRow = 0;
        int32_t inCol = 0;
        for (int32_t j = 0; j < 8; ++j) {
            inRow += Filled(cells, j, i) ? 1 : 0;
            inCol += Filled(cells, i, j) ? 1 : 0;
        }
        lines.Rows[static_cast<size_t>(i)] = inRow == 8;
        lines.Cols[static_cast<size_t>(i)] = inCol == 8;
        // A crossing row and column count separately, so a full board gives 16.
        lines.Count += (inRow == 8 ? 1 : 0) + (inCol == 8 ? 1 : 0);
    }
    return lines;
}

Cells ClearFullLines(Cells cells) {
    // Emptying a full row straight away would leave a full column crossing it one cell short and
    // uncounted.
    const FullLines lines = FindFullLines(cells);
    for (int32_t row = 0; row < 8; ++row) {
        for (int32_t col = 0; col < 8; ++col) {
            if (lines.Rows[static_cast<size_t>(row)] || lines.Cols[static_cast<size_t>(col)])
                cells[static_cast<size_t>(row * 8 + col)] = false;
        }
    }
    return cells;
}

bool Fits(const Cells& cells, const ShapeDef& shape) {
    for (int32_t row = 0; row < 8; ++row) {
        for (int32_t col = 0; col < 8; ++col) {
            if (CanPut(cells, shape, col, row)) return true;
        }
    }
    return false;
}

bool CanPlaceAll(const Cells& cells, std::span<const ShapeDef* const> shapes) {
    if (shapes.empty()) return true;
    // Nothing follows the last shape, so its clears don't matter and any free spot will do.
    if (shapes.size() == 1) return Fits(cells, *shapes[0]);
    for (size_t first = 0; first < shapes.size(); ++first) {
        std::array<const ShapeDef*, 3> rest{};
        size_t restCount = 0;
        for (size_t other = 0; other < shapes.size(); ++other) {
            if (other != first) rest[restCount++] = shapes[other];
        }
        for (int32_t row = 0; row < 8; ++row) {
            for (int32_t col = 0; col < 8; ++col) {
                if (!CanPut(cells, *shapes[first], col, row)) continue;
                const Cells next = ClearFullLines(Put(cells, *shapes[first], col, row));
                if (CanPlaceAll(next, std::span(rest.data(), restCount))) return true;
            }
        }
    }
    return false;
}

}  // namespace tilewick::core::reference
