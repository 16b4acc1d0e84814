#pragma once

#include <functional>
#include <mutex>
#include <string_view>

namespace tilewick::platform {

// The platform log. The game writes warnings only; nothing else goes through here.
// Threads: Warning may be called from any thread; calls are serialised, so a sink never runs twice at
// once.
class Log {
public:
    using Sink = std::function<void(std::string_view message)>;

    // Warnings go to stderr, one line each.
    Log();
    // Warnings go to `sink` instead (tests capture them, the tool prints them as JSON). A null sink
    // drops them.
    explicit Log(Sink sink);

    void Warning(std::string_view message);

private:
    std::mutex _mutex;
    Sink _sink;
};

}  // namespace tilewick::platform
