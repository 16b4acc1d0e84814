#include "platform/FramePacer.h"

namespace tilewick::platform {

FramePacer::Clock::time_point FramePacer::Next(Clock::time_point now, int framesPerSecond) {
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
    _deadline += period;
    if (_deadline < now) _deadline = now;
    return _deadline;
}

}  // namespace tilewick::platform
