#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/AudioVoice.h"

namespace tilewick {

// The only thing in the game that makes sound: a fixed pool of Voices voices on the audio output and
// the eight sounds rendered in code, built once at the output's sample rate so that they play without
// rate conversion at pitch 1. One operation per game event; each picks the clip, its volume (linear
// gain) and its pitch (playback-rate factor). Line clears become short strummed chords on a pentatonic
// scale whose root climbs with the combo, scheduled on the audio output's own sample clock so that the
// strum keeps its spacing however slow the frames are.
// Voices are taken in strict rotation with no search for an idle one: the seventeenth sound in a row
// cuts the first one off. Nothing is allocated per sound.
// Reaches the audio output and the general random source (pitch jitter; never the game's seeded
// generator) through platform::Services, which must be installed and must outlive the player.
// Threads: main thread only.
class Sfx {
public:
    static constexpr int32_t Voices = 16;
    // Semitones over the chime's own pitch: a major pentatonic scale over a little more than two octaves.
    static constexpr std::array<int32_t, 13> Pentatonic = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24, 26, 28};
    // Chord note i of a clear is Pentatonic[root + ChordSteps[i]].
    static constexpr std::array<int32_t, 4> ChordSteps = {0, 2, 4, 5};
    // The rate the sounds are built at when the output reports none, in Hz.
    static constexpr int32_t FallbackRate = 48000;

    // Takes the voices from the installed audio output and renders the eight sounds (the bulk of the
    // start-up's audio cost). Enabled starts true.
    Sfx();
    Sfx(const Sfx&) = delete;
    Sfx& operator=(const Sfx&) = delete;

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
    // value within +-amount of itself, relatively, uniformly at random.
    float Jitter(float value, float amount);
    platform::AudioVoice& NextVoice();
    // Start now; nothing when disabled (and the rotation does not move).
    void Play(const std::shared_ptr<const platform::AudioClip>& clip, float volume, float pitch);
    // Start at dspTime, seconds on the output's sample clock; nothing when disabled.
    void PlayAt(const std::shared_ptr<const platform::AudioClip>& clip, float volume, float pitch,
                double dspTime);
    std::shared_ptr<const platform::AudioClip> Clip(const char* name, std::vector<float> samples) const;

    std::array<platform::AudioVoice, Voices> _voices;
    int32_t _rate;
    int32_t _next = 0;
    bool _enabled = true;
    std::shared_ptr<const platform::AudioClip> _pickUp;
    std::shared_ptr<const platform::AudioClip> _place;
    std::shared_ptr<const platform::AudioClip> _invalid;
    std::shared_ptr<const platform::AudioClip> _chime;
    std::shared_ptr<const platform::AudioClip> _impact;
    std::shared_ptr<const platform::AudioClip> _allClear;
    std::shared_ptr<const platform::AudioClip> _gameOver;
    std::shared_ptr<const platform::AudioClip> _spawn;
};

}  // namespace tilewick
