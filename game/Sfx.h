#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/AudioVoice.h"
#include "platform/WorkerFuture.h"

namespace tilewick {

// The only thing in the game that makes sound: a fixed pool of Voices voices on the audio output and
// the eight sounds rendered in code, built once at the output's sample rate so that they play without
// rate conversion at pitch 1. One operation per game event; each picks the clip, its volume (linear
// gain) and its pitch (playback-rate factor). Line clears become short strummed chords on a pentatonic
// scale whose root climbs with the combo, scheduled on the audio output's own sample clock so that the
// strum keeps its spacing however slow the frames are.
// Voices are taken in strict rotation with no search for an idle one: the seventeenth sound in a row
// cuts the first one off. Nothing is allocated per sound.
// Reaches the audio output, the worker pool and the general random source (pitch jitter; never the
// game's seeded generator) through platform::Services, which must be installed and must outlive the
// player.
// The sounds can be rendered in the background, so that the first frame waits for none of them: on
// the worker pool where it has threads, all handed to it by the second frame's Tick (after the first
// present, which they would otherwise slow down), else one sound a frame from the second frame on. A sound
// asked for before its clip is ready waits and starts as soon as it is, after every sound asked for before
// it, with the spacing it was asked with.
// Threads: main thread only (the rendering runs on pool threads, touching nothing of the player).
class Sfx {
public:
    static constexpr int32_t Voices = 16;
    // Semitones over the chime's own pitch: a major pentatonic scale over a little more than two octaves.
    static constexpr std::array<int32_t, 13> Pentatonic = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24, 26, 28};
    // Chord note i of a clear is Pentatonic[root + ChordSteps[i]].
    static constexpr std::array<int32_t, 4> ChordSteps = {0, 2, 4, 5};
    // The rate the sounds are built at when the output reports none, in Hz.
    static constexpr int32_t FallbackRate = 48000;

    enum class Synthesis {
        AtOnce,        // in the constructor (the bulk of the start-up's audio cost)
        InBackground,  // as the frames go; Tick adopts them
    };

    // Takes the voices from the installed audio output and renders the eight sounds, or starts
    // rendering them. Enabled starts true.
    explicit Sfx(Synthesis synthesis = Synthesis::AtOnce);
    Sfx(const Sfx&) = delete;
    Sfx& operator=(const Sfx&) = delete;

    // Once a frame, before the game asks for sounds: hands the rendering to the pool (from the second
    // frame on), adopts the sounds rendered since, renders the
    // next one on this thread when the worker pool has no threads (not in the first frame), and starts the
    // waiting sounds whose clips are ready.
    void Tick();
    // Whether all eight clips are made.
    bool Ready() const { return _missing == 0; }
    // Whether every clip is made or rendered and waiting for Tick (polls; never waits).
    bool Rendered() const;
    // Sounds asked for and waiting for their clips.
    size_t Waiting() const { return _waiting.size(); }

    // Gates new sounds only: what is already playing or scheduled runs to its end.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    // A piece is picked up from the tray; also the confirmation when sound is switched on.
    void PickUp();
    // A piece is placed and clears nothing; `cells` is its cell count (larger pieces land lower).
    void Place(int32_t cells);
    // A piece released on or near the board where it does not fit goes back to the tray.
    void Invalid();
    // A new game starts or a new tray is dealt.
    void Spawn();
    void GameOver();
    // A placement cleared `lines` lines (1 to 4 chord notes) with combo `combo` (1 for the first clear);
    // two or more lines add an impact, and an emptied board the all-clear sound.
    void Clear(int32_t lines, int32_t combo, bool allClear);

private:
    enum class Sound : uint8_t { PickUp, Place, Invalid, Chime, Impact, AllClear, GameOver, Spawn };
    static constexpr size_t Sounds = 8;
    // A sound asked for before its clip was ready: at is the output clock's time it was asked for
    // (immediate sounds) or scheduled at.
    struct Request {
        Sound What = Sound::PickUp;
        float Volume = 0.0f;
        float Pitch = 1.0f;
        double At = 0.0;
        bool Scheduled = false;
    };

    // value within +-amount of itself, relatively, uniformly at random.
    float Jitter(float value, float amount);
    platform::AudioVoice& NextVoice();
    // Start now; nothing when disabled (and the rotation does not move).
    void Play(Sound sound, float volume, float pitch);
    // Start at dspTime, seconds on the output's sample clock; nothing when disabled.
    void PlayAt(Sound sound, float volume, float pitch, double dspTime);
    void Adopt(Sound sound, std::vector<float> samples);
    void StartWaiting();
    void StartRendering();
    const std::shared_ptr<const platform::AudioClip>& ClipOf(Sound sound) const {
        return _clips[static_cast<size_t>(sound)];
    }

    std::array<platform::AudioVoice, Voices> _voices;
    int32_t _rate;
    int32_t _next = 0;
    bool _enabled = true;
    std::array<std::shared_ptr<const platform::AudioClip>, Sounds> _clips;
    // Rendering on the pool, per sound; unused otherwise.
    std::array<platform::WorkerFuture<std::vector<float>>, Sounds> _rendering;
    bool _onWorkers = false;
    bool _renderingStarted = false;
    size_t _missing = 0;
    int64_t _ticks = 0;
    std::vector<Request> _waiting;
};

}  // namespace tilewick
