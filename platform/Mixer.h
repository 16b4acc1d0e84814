#pragma once

#include "platform/AudioClip.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace tilewick::platform {

// Mixes mono clips on voices into float output frames. Plain C++: a device's callback drives Mix,
// and tests drive it directly.
//
// Each voice plays one clip at a time, at a linear volume and a pitch (playback-rate factor, read
// with linear interpolation), starting either at the next mixed frame or at a given frame of the
// mixer's own sample clock (frames mixed so far) -- exactly on that frame, even inside a buffer. A
// new request on a voice replaces whatever it played or waited for. Voices are summed as they are;
// there is no limiting or clipping.
//
// Threads: AddVoice, Play, Stop and LastRequest on the main thread; Mix on one audio thread;
// FramesMixed on any. Requests are handed over under a mutex that Mix only try-locks, so the audio
// thread never waits and the main thread waits at most for a copy of the pending requests. A clip
// a voice lets go of may be freed on the audio thread. Reset only while nothing calls Mix.
//
// A device thread with nothing to play can rest instead of mixing silence: RestWhileSilent, called
// before each Mix, blocks once RestAfterSilentMixes mixes in a row played nothing, until a request is
// handed over (the request's first frame is then the first frame of the next buffer, as it would
// have been on a running device) or resting is switched off for the device to close. The clock stands
// still while the thread rests: a start frame asked for meanwhile keeps its distance from the clock.
class Mixer {
public:
    static constexpr int MaxVoices = 64;
    // Start frame meaning "the next frame mixed".
    static constexpr int64_t Now = -1;
    // Silent mixes in a row after which RestWhileSilent rests: a few buffers of silence follow the
    // last sound to the device before it runs dry.
    static constexpr int RestAfterSilentMixes = 4;

    struct Request {
        // Null: stop the voice.
        std::shared_ptr<const AudioClip> Clip;
        float Volume = 1.0f;
        float Pitch = 1.0f;
        // Frame of the sample clock at which the clip starts, or Now.
        int64_t StartFrame = Now;
    };

    explicit Mixer(int sampleRate);

    int SampleRate() const { return _sampleRate.load(std::memory_order_relaxed); }

    // A new voice's index, or -1 when all MaxVoices are taken.
    int AddVoice();
    int Voices() const { return _voiceCount; }

    void Play(int voice, std::shared_ptr<const AudioClip> clip, float volume, float pitch,
              int64_t startFrame = Now);
    void Stop(int voice);
    // What the voice was last asked to do (a default Request when never asked, or after Stop).
    const Request& LastRequest(int voice) const;

    // Frames mixed since construction or the last Reset: the sample clock.
    int64_t FramesMixed() const { return _framesMixed.load(std::memory_order_acquire); }
    // The sample clock's frame for `seconds` (halves to even).
    int64_t FrameAt(double seconds) const;

    // Writes `frames` frames of `channels` interleaved floats (the mono mix copied to every channel)
    // and advances the clock by `frames`.
    void Mix(float* out, int frames, int channels);

    // Silences every voice, drops pending requests and sets the clock back to 0 at `sampleRate`.
    void Reset(int sampleRate);

    // Main thread: nothing plays, nothing is scheduled and no request waits to be taken.
    bool Silent();
    // Any thread: after the last Mix a clip was still playing or waiting for its start frame.
    bool Playing() const { return _sounding.load(std::memory_order_acquire); }
    // Audio thread, before Mix: rests while nothing plays (see above); returns at once otherwise.
    void RestWhileSilent();
    // Any thread: whether RestWhileSilent may rest (it may from the start); switching it off ends a
    // rest at once, so that a device can stop its thread.
    void SetRestAllowed(bool allowed);

private:
    struct Pending {
        bool Set = false;
        Request What;
    };
    struct Voice {
        std::shared_ptr<const AudioClip> Clip;
        double Position = 0.0;
        double Step = 1.0;
        float Volume = 1.0f;
        int64_t StartFrame = 0;
    };

    void TakeRequests(int64_t bufferStart);

    // Read from any thread through DspTime; written only by Reset.
    std::atomic<int> _sampleRate;
    int _voiceCount = 0;
    std::array<Request, MaxVoices> _lastRequest{};  // main thread
    std::mutex _mutex;
    std::array<Pending, MaxVoices> _pending{};  // under _mutex
    bool _anyPending = false;                   // under _mutex
    bool _restAllowed = true;                   // under _mutex
    std::condition_variable _requested;         // with _mutex: a request, or resting switched off
    int _silentMixes = 0;                       // audio thread
    std::atomic<bool> _sounding{false};         // a voice had a clip after the last Mix
    std::array<Voice, MaxVoices> _voices{};     // audio thread
    std::atomic<int64_t> _framesMixed{0};
};

}  // namespace tilewick::platform
