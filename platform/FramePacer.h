#pragma once

#include <chrono>

namespace tilewick::platform {

// The deadlines of a paced loop: frame n starts one period after frame n - 1 was due, so short and
// long frames even out, except that a frame that ran past its deadline starts a new schedule instead
// of rushing the next ones to catch up (a long frame, a stall, a window shown again after a while).
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // The schedule starts at `now`.
    void Restart(Clock::time_point now) { _deadline = now; }
    // The deadline of the next frame at `framesPerSecond` (above 0), asked at `now` when a frame ends.
    Clock::time_point Next(Clock::time_point now, int framesPerSecond);

private:
    Clock::time_point _deadline;
};

}  // namespace tilewick::platform
