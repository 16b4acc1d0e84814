/*
 * Adapts a policy to the move source interface, keeping its own policy object so that random draws
 * carry on between moves.
 */
#pragma once

#include "app/tool/GameRun.h"
#include "app/tool/Policy.h"

namespace tilewick::tool {

// Moves chosen by a policy.
class PolicySource : public MoveSource {
public:
    explicit PolicySource(Policy policy) : _policy(std::move(policy)) {}
    std::optional<Move> Next(const core::GameState& game) override { return _policy.Choose(game); }

private:
    Policy _policy;
};

}  // namespace tilewick::tool
