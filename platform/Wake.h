#pragma once

#include <algorithm>
#include <limits>

namespace tilewick::platform {

// When a frame loop has to run its next frame for the sake of some piece of work: at once (it changes
// something every frame, or polls), after a number of seconds (a deadline), or never (it waits for
// input, or for nothing at all). What several pieces of work need together is the soonest of their
// wakes. A plain value; any thread.
class Wake {
public:
    static constexpr Wake Now() { return Wake(0.0); }
    static constexpr Wake Never() { return Wake(std::numeric_limits<double>::infinity()); }
    // A deadline `seconds` from now; none left (0, negative or not a number) is Now.
    static constexpr Wake After(double seconds) { return Wake(seconds > 0.0 ? seconds : 0.0); }

    constexpr bool IsNow() const { return _seconds == 0.0; }
    constexpr bool IsNever() const { return _seconds == std::numeric_limits<double>::infinity(); }
    // Seconds from now: 0 for Now, infinity for Never.
    constexpr double Seconds() const { return _seconds; }

    friend constexpr Wake Sooner(Wake a, Wake b) { return Wake(std::min(a._seconds, b._seconds)); }
    friend constexpr bool operator==(Wake, Wake) = default;

private:
    constexpr explicit Wake(double seconds) : _seconds(seconds) {}

    double _seconds;
};

// Work beside the scene that may need frames while nothing on screen moves (a queue of things to
// prepare in quiet frames, a timer of its own): the App asks every source it was given at the end of
// each frame, before its loop may rest. Main thread only.
class WakeSource {
public:
    virtual ~WakeSource() = default;
    // When the next frame must run for this source's work.
    virtual Wake NextWake() const = 0;
};

}  // namespace tilewick::platform
