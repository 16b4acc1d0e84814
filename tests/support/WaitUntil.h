#pragma once

#include <chrono>
#include <thread>

namespace tilewick::testing {

// How long a test waits on a server, a child process or a worker thread before it fails instead of
// hanging: far above any healthy wait, even under the sanitizers, and well inside ctest's time-outs.
inline constexpr std::chrono::seconds WaitLimit{30};

// Runs `step` (a frame, a short sleep) until `done` holds; false once `limit` has passed without it.
template <typename Done, typename Step>
bool WaitUntil(Done done, Step step, std::chrono::steady_clock::duration limit = WaitLimit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        step();
    }
    return true;
}

// The same, sleeping a millisecond between looks.
template <typename Done>
bool WaitUntil(Done done, std::chrono::steady_clock::duration limit = WaitLimit) {
    return WaitUntil(
        done, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }, limit);
}

}  // namespace tilewick::testing
