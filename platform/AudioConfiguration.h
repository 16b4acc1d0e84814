#pragma once

namespace tilewick::platform {

// How the audio output runs: its sample rate and the size of one device buffer.
struct AudioConfiguration {
    // Frames per second.
    int SampleRate = 48000;
    // Frames mixed per device callback; the game asks for 256 at start-up.
    int DspBufferSize = 1024;

    bool operator==(const AudioConfiguration&) const = default;
};

}  // namespace tilewick::platform
