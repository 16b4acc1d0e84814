/*
 * Moves the shown score towards the target by steps that shrink with the gap.
 */
#include "game/ScoreRoll.h"

#include <algorithm>
#include <cmath>

namespace tilewick {

void ScoreRoll::Show(int32_t score) {
    _target = score;
    _shown = static_cast<float>(score);
}

std::optional<int64_t> ScoreRoll::Tick(float dt) {
    const float target = static_cast<float>(_target);
    if (_shown < target) {
        // At dt 0.1 a gap of 100 steps by 90; a gap of 5 takes the minimum 6, cut to 5 below.
        const float step = std::max((target - _shown) * dt * RollRate, dt * RollMinRate);
        _shown = std::min(target, _shown + step);
        return std::lrint(_shown);
    }
    if (_shown > target) {
        _shown = target;
        return _target;
    }
    return std::nullopt;
}

}  // namespace tilewick
