#pragma once

#include "platform/Routine.h"

#include <cstddef>
#include <vector>

namespace tilewick::platform {

// Runs routines: each frame's Step resumes every routine whose wait is over, once. The owner (the
// game's controller, or a test host) calls Step once per frame.
// Threads: main thread only.
class RoutineHost {
public:
    RoutineHost() = default;
    ~RoutineHost();
    RoutineHost(const RoutineHost&) = delete;
    RoutineHost& operator=(const RoutineHost&) = delete;

    // Runs `routine` at once up to its first wait; if it has not ended, it is resumed by later Steps.
    // A routine started during a Step is not resumed again in that Step. Rethrows what the routine
    // threw before its first wait.
    void Start(Routine routine);

    // Resumes, once each, the routines that were running when this Step began and whose wait is over.
    // A routine that throws ends; the first such exception is rethrown once the others had their turn.
    void Step();

    // Routines started and not yet ended.
    size_t Running() const { return _routines.size(); }

private:
    // Resumes the innermost routine of `routine` if its wait is over.
    static void Advance(Routine& routine);

    std::vector<Routine> _routines;
};

}  // namespace tilewick::platform
