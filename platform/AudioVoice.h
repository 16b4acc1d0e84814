#pragma once

#include "platform/AudioClip.h"

#include <memory>

namespace tilewick::platform {

class AudioOutput;

// A handle to one voice of the audio output: plays one clip at a time, now or at a time of the
// output's sample clock; a new clip replaces what the voice played. A default-made voice, or one
// made when the mixer had no voice left, plays nothing. Volume is a linear gain (0 to 1), pitch a
// playback-rate factor (2 is an octave up and half as long).
// Threads: main thread only. A voice must not outlive the AudioOutput that made it.
class AudioVoice {
public:
    AudioVoice() = default;

    // Starts `clip` with the next mixed frame.
    void Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch);
    // Starts `clip` exactly at `dspTime`, seconds on the output's sample clock (DspTime); a time
    // already past starts with the next mixed frame.
    void PlayAt(std::shared_ptr<const AudioClip> clip, float volume, float pitch, double dspTime);
    void Stop();

    // The voice's index in the output's mixer, -1 for a voice that plays nothing.
    int Index() const { return _index; }

private:
    friend class AudioOutput;
    AudioVoice(AudioOutput* output, int index) : _output(output), _index(index) {}

    AudioOutput* _output = nullptr;
    int _index = -1;
};

}  // namespace tilewick::platform
