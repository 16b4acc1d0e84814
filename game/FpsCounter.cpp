#include "game/FpsCounter.h"

#include <cmath>

namespace tilewick {

std::optional<int64_t> FpsCounter::Count(float realDt) {
    _frames += 1;
    _clock += realDt;
    if (_clock < Interval) return std::nullopt;
    const int64_t fps = std::lrint(static_cast<float>(_frames) / _clock);
    _clock = 0;
    _frames = 0;
    return fps;
}

}  // namespace tilewick
