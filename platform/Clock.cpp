#include "platform/Clock.h"

#include <time.h>

namespace tilewick::platform {

Clock::Clock() : _start(std::chrono::steady_clock::now()) {}

Clock::~Clock() = default;

double Clock::RealtimeSinceStartup() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

int64_t Clock::UtcNowTicks() const {
    return ToUtcTicks(std::chrono::system_clock::now());
}

int32_t Clock::TickCount() const {
    // CLOCK_MONOTONIC counts from boot on Linux and Android; the wrap to 32 bits is intended.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t millis =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<int32_t>(static_cast<uint32_t>(millis));
}

int64_t Clock::ToUtcTicks(std::chrono::system_clock::time_point time) {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    return UnixEpochTicks + std::chrono::floor<Ticks>(time.time_since_epoch()).count();
}

}  // namespace tilewick::platform
