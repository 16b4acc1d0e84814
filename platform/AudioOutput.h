#pragma once

#include "platform/AudioConfiguration.h"
#include "platform/AudioDevice.h"
#include "platform/AudioVoice.h"
#include "platform/Mixer.h"

#include <memory>

namespace tilewick::platform {

// The game's audio output: a configuration (sample rate, DSP buffer size) with a reset, voices, and
// the sample clock (frames mixed / sample rate). The mixing is done by a Mixer that the device's
// thread drives; without a device (none given, or it failed to open) the game runs silent: voices
// accept clips, the clock stands still, and a test may drive GetMixer().Mix itself.
// Threads: main thread only (DspTime may be read from any thread).
class AudioOutput {
public:
    // When the device opens: at once, or at the first Reset, so that a start-up that sets its own
    // buffer size (the game's boot) opens the device once, with that size; silent until then.
    enum class OpenAt { Construction, FirstReset };

    // Opens `device` (may be null) with `configuration`, now or at the first Reset.
    explicit AudioOutput(std::unique_ptr<AudioDevice> device, AudioConfiguration configuration = {},
                         OpenAt openAt = OpenAt::Construction);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // The configuration asked for last (a device may give another sample rate: see SampleRate).
    AudioConfiguration Configuration() const { return _configuration; }
    // Closes the device and opens it again with `configuration`; every voice falls silent and the
    // clock starts again at 0. Returns whether a device is playing afterwards.
    bool Reset(const AudioConfiguration& configuration);
    // Whether a device is playing (false: silent).
    bool IsPlaying() const { return _playing; }

    // The rate the mixer runs at, in Hz.
    int SampleRate() const { return _mixer.SampleRate(); }
    // Seconds on the output's own sample clock.
    double DspTime() const { return static_cast<double>(_mixer.FramesMixed()) / _mixer.SampleRate(); }

    // A new voice (one that plays nothing once Mixer::MaxVoices are taken).
    AudioVoice CreateVoice();

    Mixer& GetMixer() { return _mixer; }

private:
    friend class AudioVoice;

    std::unique_ptr<AudioDevice> _device;
    AudioConfiguration _configuration;
    Mixer _mixer;
    bool _playing = false;
};

}  // namespace tilewick::platform
