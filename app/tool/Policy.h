#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/tool/Move.h"
#include "core/GameState.h"
#include "core/Rng.h"

namespace tilewick::tool {

// Chooses moves for `play` and `sim`: first | random:K | greedy (greedy only where allowed).
class Policy {
public:
    enum class Kind { First, Random, Greedy };

    // Throws UsageError naming `option` when the text is not a policy this command takes.
    static Policy Parse(const std::string& text, const std::string& option, bool allowGreedy);

    // The same policy for game `index` of a run: random:K plays game i with generator K + i.
    Policy ForGame(uint32_t index) const;

    // The chosen legal move, or none when no move is legal.
    std::optional<Move> Choose(const core::GameState& game);

private:
    Policy(Kind kind, uint32_t seed) : _kind(kind), _seed(seed), _rng(seed) {}

    Kind _kind;
    uint32_t _seed;
    core::Rng _rng;
    std::vector<Move> _legal;  // reused between calls
};

// Every legal move, in the order slot 0..2, then row 0..7, then column 0..7.
void ListLegalMoves(const core::GameState& game, std::vector<Move>& out);

// What a placement would add to the score, judged without playing it.
int32_t JudgeMove(const core::GameState& game, const Move& move);

}  // namespace tilewick::tool
