#pragma once

#include "platform/AudioDevice.h"

#include <cstdint>

namespace tilewick::platform {

// The desktop's sound device: an SDL audio device of 32-bit float stereo frames at exactly the rate
// and buffer size asked for (SDL converts if the hardware differs), whose callback runs the Mixer.
// Initialises SDL's audio subsystem while open. SDL_AUDIODRIVER picks the driver ("dummy" in tests).
// While nothing sounds, SDL's thread rests in the callback (Mixer::RestWhileSilent) rather than
// waking for every buffer of silence; a sound asked for wakes it, and its first frame starts the next
// buffer, as on a device that never rested.
// Threads: Open and Close on the main thread; SDL's audio thread runs the mixer in between.
class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr int Channels = 2;

    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::optional<AudioConfiguration> Open(const AudioConfiguration& wanted, Mixer& mixer) override;
    void Close() override;

    // The buffer size SDL reports for the open device, in frames; 0 when closed.
    int BufferFrames() const { return _bufferFrames; }

private:
    uint32_t _device = 0;
    Mixer* _mixer = nullptr;
    int _bufferFrames = 0;
};

}  // namespace tilewick::platform
