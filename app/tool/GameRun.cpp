#include "app/tool/GameRun.h"

#include <chrono>

#include "app/tool/GameJson.h"

namespace tilewick::tool {

void RunGame(core::GameState& game, MoveSource& source, int32_t maxMoves,
             const std::function<void(const std::string&)>& emit, GameRunTimes* times) {
    using Clock = std::chrono::steady_clock;
    emit(StartLine(game));
    for (int32_t attempts = 0; attempts < maxMoves && !game.IsOver(); ++attempts) {
        const std::optional<Move> move = source.Next(game);
        if (!move) break;
        const auto start = Clock::now();
        const std::optional<core::MoveResult> result = game.Place(move->Slot, move->Col, move->Row);
        const auto end = Clock::now();
        if (times)
            times->MoveMicros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        emit(MoveLine(move->Slot, move->Col, move->Row, result, game));
    }
}

}  // namespace tilewick::tool
