#pragma once

#include <csignal>

namespace tilewick::tool {

// Catches SIGINT and SIGTERM for the life of one object, so that a long run can stop between frames
// and clean up after itself (a temporary folder) instead of dying where it stands. Deliver then ends
// the process by the signal that came, as it would have ended without the catch.
// Threads: made and asked on the main thread; the signal may arrive on any thread.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // A stop signal came since construction.
    bool Received() const;
    // When one came: restores the default action and raises it again; otherwise does nothing.
    void Deliver();

private:
    struct sigaction _previousInt {};
    struct sigaction _previousTerm {};
};

}  // namespace tilewick::tool
