#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/GameState.h"
#include "core/Solver.h"

namespace tilewick::tools {

// Finding an all-clear: a beam search over copies of the game. A board is judged by how many empty
// cells are still to be filled before every block on it can go, by rows alone or by columns alone,
// then by its blocks. Among the all-clears of the shortest line of play found it picks the one that
// clears the most cells, for the most pops. The game's own generator makes the later trays, so the
// line found is the line played.

struct Placement {
    int32_t Slot, Col, Row;
};

struct Line {
    core::GameState Game;
    std::vector<Placement> Moves;
    int32_t Cost;
};

inline int32_t Cost(const core::Board& board) {
    int32_t filled = 0;
    int32_t missingByRows = 0;
    int32_t missingByCols = 0;
    for (int32_t i = 0; i < 8; ++i) {
        int32_t row = 0;
        int32_t col = 0;
        for (int32_t j = 0; j < 8; ++j) {
            row += board[static_cast<size_t>(i * 8 + j)] != 0 ? 1 : 0;
            col += board[static_cast<size_t>(j * 8 + i)] != 0 ? 1 : 0;
        }
        filled += row;
        missingByRows += row > 0 ? 8 - row : 0;
        missingByCols += col > 0 ? 8 - col : 0;
    }
    return std::min(missingByRows, missingByCols) * 8 + filled;
}

inline std::optional<std::vector<Placement>> FindAllClear(const core::GameState& start, size_t width) {
    constexpr int MaxMoves = 60;
    constexpr size_t WantedCells = 16;
    constexpr int ExtraMoves = 3;
    std::vector<Line> beam{{start, {}, 0}};
    std::optional<std::vector<Placement>> best;
    size_t bestCells = 0;
    int lastDepth = MaxMoves;
    for (int depth = 0; depth < lastDepth && !beam.empty(); ++depth) {
        std::vector<Line> next;
        std::set<std::pair<core::Bitboard, int32_t>> seen;
        for (const Line& line : beam) {
            for (int32_t slot = 0; slot < 3; ++slot) {
                for (int32_t row = 0; row < 8; ++row) {
                    for (int32_t col = 0; col < 8; ++col) {
                        if (!line.Game.CanPlace(slot, col, row)) continue;
                        core::GameState game = line.Game;
                        const std::optional<core::MoveResult> move = game.Place(slot, col, row);
                        if (move->AllClear) {
                            if (move->Clears->Cells.size() > bestCells) {
                                bestCells = move->Clears->Cells.size();
                                best = line.Moves;
                                best->push_back({slot, col, row});
                            }
                            continue;
                        }
                        if (move->GameOver) continue;
                        int32_t slotsLeft = 0;
                        for (size_t s = 0; s < 3; ++s) slotsLeft |= game.Hand()[s] ? 1 << s : 0;
                        if (!seen.insert({core::Solver::ToBits(game.Board()), slotsLeft}).second) continue;
                        const int32_t cost = Cost(game.Board());
                        std::vector<Placement> moves = line.Moves;
                        moves.push_back({slot, col, row});
                        next.push_back({std::move(game), std::move(moves), cost});
                    }
                }
            }
        }
        if (bestCells >= WantedCells) return best;
        if (best) lastDepth = std::min(lastDepth, depth + 1 + ExtraMoves);
        std::stable_sort(next.begin(), next.end(),
                         [](const Line& a, const Line& b) { return a.Cost < b.Cost; });
        if (next.size() > width) next.erase(next.begin() + static_cast<std::ptrdiff_t>(width), next.end());
        beam = std::move(next);
    }
    return best;
}

// A narrow search first (most all-clears from an empty board are near), then a wide one.
inline std::optional<std::vector<Placement>> FindAllClear(const core::GameState& start) {
    for (size_t width : {100, 600}) {
        if (auto moves = FindAllClear(start, width)) return moves;
    }
    return std::nullopt;
}

}  // namespace tilewick::tools
