#pragma once

#include <chrono>
#include <cstdint>

namespace tilewick::platform {

// The clocks the game reads. The desktop answers from the system; a test may derive from this to
// step time by hand.
// Threads: any thread (the desktop clocks are read-only after construction).
class Clock {
public:
    // 100-nanosecond ticks between 0001-01-01 00:00 UTC and 1970-01-01 00:00 UTC.
    static constexpr int64_t UnixEpochTicks = 621355968000000000;

    // Real time starts at construction: the services are made at start-up.
    Clock();
    virtual ~Clock();

    // Seconds of real (wall, unscaled) time since start-up; never goes backwards.
    virtual double RealtimeSinceStartup() const;
    // The current UTC time in 100-ns ticks since 0001-01-01 00:00 UTC.
    virtual int64_t UtcNowTicks() const;
    // Milliseconds since the machine started, as a signed 32-bit count that wraps.
    virtual int32_t TickCount() const;

    // `time` in 100-ns ticks since 0001-01-01 UTC (whole ticks, rounded towards the past).
    static int64_t ToUtcTicks(std::chrono::system_clock::time_point time);

private:
    std::chrono::steady_clock::time_point _start;
};

}  // namespace tilewick::platform
