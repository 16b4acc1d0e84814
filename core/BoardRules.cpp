#include "core/BoardRules.h"

#include <array>

#include "core/Shapes.h"

namespace tilewick::core::BoardRules {
namespace {

bool RowFull(const Board& board, int32_t r) {
    for (int32_t c = 0; c < Size; ++c) {
        if (board[static_cast<size_t>(r * Size + c)] == 0) return false;
    }
    return true;
}

bool ColFull(const Board& board, int32_t c) {
    for (int32_t r = 0; r < Size; ++r) {
        if (board[static_cast<size_t>(r * Size + c)] == 0) return false;
    }
    return true;
}

}  // namespace

Board Create() {
    return Board{};
}

bool CanPlace(const Board& board, const ShapeDef& shape, int32_t col, int32_t row) {
    // Any 32-bit origin may come in. Cell offsets are 0..Size - 1, so an origin a board or more away
    // puts every cell outside; refusing it first keeps the sums below from overflowing.
    if (col <= -Size || col >= Size || row <= -Size || row >= Size) return false;
    for (const Cell& cell : shape.Cells) {
        const int32_t c = col + cell.Col;
        const int32_t r = row + cell.Row;
        if (c < 0 || c > 7 || r < 0 || r > 7 || board[static_cast<size_t>(r * Size + c)] != 0) return false;
    }
    return true;
}

Board Place(const Board& board, const Piece& piece, int32_t col, int32_t row) {
    Board copy = board;
    for (const Cell& cell : piece.Cells()) {
        copy[static_cast<size_t>((row + cell.Row) * Size + col + cell.Col)] = piece.Color();
    }
    return copy;
}

ClearResultPtr FindClears(const Board& board) {
    std::vector<int32_t> rows;
    std::vector<int32_t> cols;
    for (int32_t r = 0; r < Size; ++r) {
        if (RowFull(board, r)) rows.push_back(r);
    }
    for (int32_t c = 0; c < Size; ++c) {
        if (ColFull(board, c)) cols.push_back(c);
    }
    if (rows.empty() && cols.empty()) return ClearResult::None();

    std::array<bool, CellCount> taken{};
    std::vector<int32_t> cells;
    auto take = [&](int32_t index) {
        if (taken[static_cast<size_t>(index)]) return;
        taken[static_cast<size_t>(index)] = true;
        cells.push_back(index);
    };
    for (int32_t r : rows) {
        for (int32_t c = 0; c < Size; ++c) take(r * Size + c);
    }
    for (int32_t c : cols) {
        for (int32_t r = 0; r < Size; ++r) take(r * Size + c);
    }
    return std::make_shared<const ClearResult>(std::move(rows), std::move(cols), std::move(cells));
}

Board ApplyClears(const Board& board, const ClearResult& clears) {
    if (clears.Cells.empty()) return board;
    Board copy = board;
    for (int32_t index : clears.Cells) copy[static_cast<size_t>(index)] = 0;
    return copy;
}

bool HasAnyPlacement(const Board& board, const ShapeDef& shape) {
    for (int32_t row = 0; row <= 8 - shape.Height; ++row) {
        for (int32_t col = 0; col <= 8 - shape.Width; ++col) {
            if (CanPlace(board, shape, col, row)) return true;
        }
    }
    return false;
}

bool HandHasMove(const Board& board, const Hand& hand) {
    for (const std::optional<Piece>& piece : hand) {
        if (piece && HasAnyPlacement(board, *piece->Shape())) return true;
    }
    return false;
}

bool BoardHasAnyPlacement(const Board& board) {
    for (const ShapeDef* shape : Shapes::All()) {
        if (HasAnyPlacement(board, *shape)) return true;
    }
    return false;
}

uint32_t PreviewLines(const Board& board, const ShapeDef& shape, int32_t col, int32_t row) {
    std::array<int32_t, Size> rowCounts{};
    std::array<int32_t, Size> colCounts{};
    for (int32_t r = 0; r < Size; ++r) {
        for (int32_t c = 0; c < Size; ++c) {
            if (board[static_cast<size_t>(r * Size + c)] != 0) {
                ++rowCounts[static_cast<size_t>(r)];
                ++colCounts[static_cast<size_t>(c)];
            }
        }
    }
    for (const Cell& cell : shape.Cells) {
        ++rowCounts[static_cast<size_t>(row + cell.Row)];
        ++colCounts[static_cast<size_t>(col + cell.Col)];
    }
    uint32_t bits = 0;
    for (int32_t i = 0; i < Size; ++i) {
        if (rowCounts[static_cast<size_t>(i)] == Size) bits |= 1u << i;
        if (colCounts[static_cast<size_t>(i)] == Size) bits |= 1u << (8 + i);
    }
    return bits;
}

}  // namespace tilewick::core::BoardRules
