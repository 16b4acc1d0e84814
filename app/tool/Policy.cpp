/*
 * Picks a move by listing the legal ones in a fixed order and taking the first, a random one or
 * the best scoring. Random choices advance a generator kept in the policy, so each depends on the
 * draws before it. Greedy scores candidates on boards derived from the game's, leaving the game
 * itself untouched.
 */
#include "app/tool/Policy.h"

#include <algorithm>

#include "app/tool/Command.h"
#include "app/tool/Options.h"
#include "core/BoardRules.h"
#include "core/Scoring.h"

namespace tilewick::tool {

Policy Policy::Parse(const std::string& text, const std::string& option, bool allowGreedy) {
    const std::string expected = allowGreedy ? "first, random:K or greedy" : "first or random:K";
    if (text == "first") return Policy(Kind::First, 0);
    if (allowGreedy && text == "greedy") return Policy(Kind::Greedy, 0);
    const std::string prefix = "random:";
    if (text.rfind(prefix, 0) == 0) {
        // "random:" with nothing after it fails here too, as ParseU32 refuses empty text.
        if (auto seed = ParseU32(std::string_view(text).substr(prefix.size())))
            return Policy(Kind::Random, *seed);
        throw UsageError(option + " expects " + expected + " with K an unsigned 32-bit integer, got '" +
                         text + "'");
    }
    throw UsageError(option + " expects " + expected + ", got '" + text + "'");
}

Policy Policy::ForGame(uint32_t index) const {
    // The new policy starts a fresh generator, whatever this one has drawn. The unsigned sum
    // wraps: seed 4294967295 with index 1 gives 0.
    return Policy(_kind, _seed + index);
}

std::optional<Move> Policy::Choose(const core::GameState& game) {
    ListLegalMoves(game, _legal);
    if (_legal.empty()) return std::nullopt;
    switch (_kind) {
        case Kind::First:
            return _legal.front();
        case Kind::Random:
            return _legal[static_cast<size_t>(_rng.NextInt(static_cast<int32_t>(_legal.size())))];
        case Kind::Greedy: {
            size_t best = 0;
            int32_t bestScore = JudgeMove(game, _legal[0]);
            for (size_t i = 1; i < _legal.size(); ++i) {
                const int32_t score = JudgeMove(game, _legal[i]);
                // Strictly greater, so a tie keeps the earlier move: scores 10, 30, 30 choose
                // index 1.
                if (score > bestScore) {
                    best = i;
                    bestScore = score;
                }
            }
            return _legal[best];
        }
    }
    return std::nullopt;
}

void ListLegalMoves(const core::GameState& game, std::vector<Move>& out) {
    out.clear();
    for (int32_t slot = 0; slot < 3; ++slot) {
        for (int32_t row = 0; row < core::BoardRules::Size; ++row) {
            for (int32_t col = 0; col < core::BoardRules::Size; ++col) {
                if (game.CanPlace(slot, col, row)) out.push_back({slot, col, row});
            }
        }
    }
}

int32_t JudgeMove(const core::GameState& game, const Move& move) {
    // The slot must hold a piece, because the hand entry is dereferenced directly.
    const core::Piece& piece = *game.Hand()[static_cast<size_t>(move.Slot)];
    const core::Board placed = core::BoardRules::Place(game.Board(), piece, move.Col, move.Row);
    const core::ClearResultPtr clears = core::BoardRules::FindClears(placed);
    const int32_t lines = clears->Lines();
    const core::Board after = core::BoardRules::ApplyClears(placed, *clears);
    const bool allClear =
        lines > 0 && std::all_of(after.begin(), after.end(), [](int32_t v) { return v == 0; });
    // A quiet move scores its cells whatever the combo, so only a clear's raised combo matters.
    const int32_t combo = lines > 0 ? game.Combo() + 1 : game.Combo();
    // With the combo at 2, a move that clears a line is scored with 3, and a quiet one with 2.
    return core::Scoring::ScoreMove(piece.Size(), lines, combo, allClear).Total;
}

}  // namespace tilewick::tool
