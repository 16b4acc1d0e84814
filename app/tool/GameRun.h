#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/tool/Move.h"
#include "core/GameState.h"

namespace tilewick::tool {

inline constexpr int32_t DefaultMaxMoves = 1000;

// Where the moves of a run come from; no move means the run stops.
class MoveSource {
public:
    virtual ~MoveSource() = default;
    virtual std::optional<Move> Next(const core::GameState& game) = 0;
};

struct GameRunTimes {
    std::vector<double> MoveMicros;  // one entry per attempted Place
};

// Plays until the source runs dry, the game is over or maxMoves attempts were made, handing every
// `play` line (start line first) to emit.
void RunGame(core::GameState& game, MoveSource& source, int32_t maxMoves,
             const std::function<void(const std::string&)>& emit, GameRunTimes* times = nullptr);

}  // namespace tilewick::tool
