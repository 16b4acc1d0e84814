#pragma once

#include <cstdint>
#include <optional>

namespace tilewick {

// Counts frames and their real time for the frame-rate readout; a reading comes once Interval seconds
// have been gathered, and the count then starts again. Frames not offered (readout hidden) are not
// counted: counting resumes where it stopped.
class FpsCounter {
public:
    // Seconds of real time per reading.
    static constexpr float Interval = 0.5f;

    // Counts one frame of realDt seconds (the frame's real, unclamped time); the frames per second,
    // rounded halves to even, when a reading is due.
    std::optional<int64_t> Count(float realDt);

private:
    float _clock = 0;  // s
    int32_t _frames = 0;
};

}  // namespace tilewick
