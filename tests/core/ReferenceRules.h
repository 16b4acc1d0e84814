#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/Board.h"
#include "core/ShapeDef.h"

// The placement rules written the slow, plain way, to hold the bitboard solver and the shapes'
// placement masks against: a board of 64 cells, a shape put down cell by cell, full lines found by
// counting, and "can all three be placed" by trying every order and every origin.
namespace tilewick::core::reference {

// Row-major, row 0 on top; true is a filled cell.
using Cells = std::array<bool, 64>;

inline bool Filled(const Cells& cells, int32_t col, int32_t row) {
    return cells[static_cast<size_t>(row * 8 + col)];
}

inline Cells FromBits(Bitboard bits) {
    Cells cells{};
    for (int32_t i = 0; i < 64; ++i) cells[static_cast<size_t>(i)] = ((bits >> i) & 1u) != 0;
    return cells;
}

inline Bitboard ToBits(const Cells& cells) {
    Bitboard bits = 0;
    for (int32_t i = 0; i < 64; ++i) {
        if (cells[static_cast<size_t>(i)]) bits |= Bitboard{1} << i;
    }
    return bits;
}

// Every cell of the shape, its top-left corner on (col, row), lands inside the board on an empty cell.
inline bool CanPut(const Cells& cells, const ShapeDef& shape, int32_t col, int32_t row) {
    for (const Cell& cell : shape.Cells) {
        const int32_t c = col + cell.Col;
        const int32_t r = row + cell.Row;
        if (c < 0 || c >= 8 || r < 0 || r >= 8 || Filled(cells, c, r)) return false;
    }
    return true;
}

inline Cells Put(Cells cells, const ShapeDef& shape, int32_t col, int32_t row) {
    for (const Cell& cell : shape.Cells)
        cells[static_cast<size_t>((row + cell.Row) * 8 + col + cell.Col)] = true;
    return cells;
}

struct FullLines {
    std::array<bool, 8> Rows{};
    std::array<bool, 8> Cols{};
    int32_t Count = 0;
};

inline FullLines FindFullLines(const Cells& cells) {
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
        lines.Count += (inRow == 8 ? 1 : 0) + (inCol == 8 ? 1 : 0);
    }
    return lines;
}

// All full rows and columns found first, then emptied together.
inline Cells ClearFullLines(Cells cells) {
    const FullLines lines = FindFullLines(cells);
    for (int32_t row = 0; row < 8; ++row) {
        for (int32_t col = 0; col < 8; ++col) {
            if (lines.Rows[static_cast<size_t>(row)] || lines.Cols[static_cast<size_t>(col)])
                cells[static_cast<size_t>(row * 8 + col)] = false;
        }
    }
    return cells;
}

// The shape goes somewhere on the board.
inline bool Fits(const Cells& cells, const ShapeDef& shape) {
    for (int32_t row = 0; row < 8; ++row) {
        for (int32_t col = 0; col < 8; ++col) {
            if (CanPut(cells, shape, col, row)) return true;
        }
    }
    return false;
}

// Some shape of `shapes` (at most three) goes somewhere, the lines clear, and the rest can all be
// placed after it.
inline bool CanPlaceAll(const Cells& cells, std::span<const ShapeDef* const> shapes) {
    if (shapes.empty()) return true;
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
