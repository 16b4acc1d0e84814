#pragma once

#include "platform/AudioConfiguration.h"

#include <optional>

namespace tilewick::platform {

class Mixer;

// A sound device that pulls float frames from a Mixer on its own thread (the SDL device on the
// desktop). AudioOutput opens and closes it.
// Threads: Open and Close on the main thread; the device's own thread calls Mixer::Mix between them.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Starts playing frames mixed by `mixer`, which outlives the open device. Returns the
    // configuration obtained, or no result when there is no usable device (the game then runs
    // silent).
    virtual std::optional<AudioConfiguration> Open(const AudioConfiguration& wanted, Mixer& mixer) = 0;
    // Stops the device's thread; when it returns, Mix is no longer called. Closing a closed device
    // does nothing.
    virtual void Close() = 0;
};

}  // namespace tilewick::platform
