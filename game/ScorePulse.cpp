/*
 * Turns elapsed time into a label scale with a linear rise and fall.
 */
#include "game/ScorePulse.h"

#include <algorithm>

namespace tilewick {

std::optional<float> ScorePulse::Tick(float dt) {
    if (!(_progress < 1.0f)) return std::nullopt;
    _progress = std::min(1.0f, _progress + dt / PulseTime);
    // At progress 0.145, k is 0.5 and the scale 1.04.
    const float k =
        _progress < PulsePeak ? _progress / PulsePeak : 1.0f - (_progress - PulsePeak) / PulseFall;
    return 1.0f + PulseGrowth * std::clamp(k, 0.0f, 1.0f);
}

}  // namespace tilewick
