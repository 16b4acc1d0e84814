#include "core/StartBoard.h"

#include "core/BoardRules.h"
#include "core/Shapes.h"

namespace tilewick::core::StartBoard {
namespace {

constexpr int32_t MaxAttempts = 500;
constexpr int32_t QuarterTurns = 4;
constexpr int32_t N = BoardRules::Size;

bool FilledOrOutside(const Board& board, int32_t col, int32_t row) {
    if (col < 0 || col >= N || row < 0 || row >= N) return true;
    return board[static_cast<size_t>(row * N + col)] != 0;
}

// One attempt at the lowest fitting row of the column; returns the cells it added (0 if none).
int32_t TryDrop(Board& board, const ShapeDef& shape, int32_t col, Rng& rng, int32_t paletteSize) {
    for (int32_t row = 8 - shape.Height; row >= 0; --row) {
        if (!BoardRules::CanPlace(board, shape, col, row)) continue;
        Board candidate = board;
        const int32_t color = rng.NextInt(paletteSize) + 1;
        for (const Cell& cell : shape.Cells) {
            candidate[static_cast<size_t>((row + cell.Row) * N + col + cell.Col)] = color;
        }
        if (BoardRules::FindClears(candidate)->Lines() > 0) return 0;
        if (SealedCells(candidate) > SealedCells(board)) return 0;
        board = candidate;
        return shape.Size();
    }
    return 0;
}

}  // namespace

Board Generate(Rng& rng, int32_t paletteSize) {
    Board board = BoardRules::Create();
    const int32_t target = rng.NextInt(MaxFilled - MinFilled + 1) + MinFilled;
    int32_t filled = 0;
    int32_t attempts = 0;
    while (filled < target && attempts < MaxAttempts) {
        const ShapeDef* shape = rng.PickWeighted(Shapes::All(), [](const ShapeDef* s) { return s->Weight; });
        const int32_t col = rng.NextInt(9 - shape->Width);
        if (filled + shape->Size() <= MaxFilled) filled += TryDrop(board, *shape, col, rng, paletteSize);
        attempts += 1;
    }
    const int32_t turns = rng.NextInt(QuarterTurns);
    for (int32_t i = 0; i < turns; ++i) board = RotateClockwise(board);
    return board;
}

Board RotateClockwise(const Board& board) {
    Board turned{};
    for (int32_t r = 0; r < N; ++r) {
        for (int32_t c = 0; c < N; ++c) {
            turned[static_cast<size_t>(c * N + (N - 1 - r))] = board[static_cast<size_t>(r * N + c)];
        }
    }
    return turned;
}

int32_t SealedCells(const Board& board) {
    int32_t sealed = 0;
    for (int32_t r = 0; r < N; ++r) {
        for (int32_t c = 0; c < N; ++c) {
            if (board[static_cast<size_t>(r * N + c)] != 0) continue;
            if (FilledOrOutside(board, c, r - 1) && FilledOrOutside(board, c, r + 1) &&
                FilledOrOutside(board, c - 1, r) && FilledOrOutside(board, c + 1, r)) {
                ++sealed;
            }
        }
    }
    return sealed;
}

}  // namespace tilewick::core::StartBoard
