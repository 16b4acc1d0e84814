/*
 * Advances the popup's clock and derives its pose from that time alone, so reading the pose
 * changes nothing.
 */
#include "game/PopupMotion.h"

#include <algorithm>

#include "game/Ease.h"

namespace tilewick {

void PopupMotion::Tick(float dt) {
    if (!Running()) return;
    _time += dt;
    if (_time >= PopIn + PopHold + PopOut) Stop();
}

PopupMotion::Pose PopupMotion::Now() const {
    const float t = _time;
    if (t < PopIn) {
        const float u = t / PopIn;
        const float e = Ease::OutBack(u, Overshoot);
        // Alpha follows the plain fraction u, because e overshoots 1.
        return {-RiseDp + RiseDp * e, StartScale + ScaleGain * e, std::clamp(u, 0.0f, 1.0f)};
    }
    if (t < PopIn + PopHold) return {0.0f, 1.0f, 1.0f};
    // w starts at 0, so the exit begins exactly at the hold pose.
    const float w = Ease::InQuad((t - PopIn - PopHold) / PopOut);
    return {ExitRiseDp * w, 1.0f + ExitGrowth * w, 1.0f - w};
}

}  // namespace tilewick
