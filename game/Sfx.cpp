#include "game/Sfx.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/SoundSynth.h"
#include "platform/Services.h"

namespace tilewick {
namespace {

namespace SoundSynth = audio::SoundSynth;

constexpr float PickUpVolume = 0.28f;
constexpr float PickUpJitter = 0.04f;
constexpr float PlaceVolume = 0.62f;
constexpr float PlaceJitter = 0.025f;
// Base pitch of a placement: PlaceTop - PlacePerCell x cells, kept within [PlaceLowest, PlaceHighest].
constexpr float PlaceTop = 1.12f;
constexpr float PlacePerCell = 0.035f;
constexpr float PlaceLowest = 0.8f;
constexpr float PlaceHighest = 1.1f;
constexpr float InvalidVolume = 0.45f;
constexpr float SpawnVolume = 0.2f;
constexpr float SpawnJitter = 0.05f;
constexpr float GameOverVolume = 0.6f;

// A chord of n notes plays each at ChordVolume / sqrt(n).
constexpr float ChordVolume = 0.5f;
// s from now to the first chord note, and between the notes of a strum.
constexpr double ChordLead = 0.01;
constexpr double StrumGap = 0.03;
// Impact of a multi-line clear: ImpactBase + ImpactPerLine x lines, at most ImpactMax.
constexpr float ImpactBase = 0.25f;
constexpr float ImpactPerLine = 0.15f;
constexpr float ImpactMax = 0.8f;
constexpr float AllClearVolume = 0.85f;
// s after the first chord note.
constexpr double AllClearDelay = 0.12;

}  // namespace

Sfx::Sfx() {
    platform::AudioOutput& output = *platform::Services::Current().Audio;
    for (platform::AudioVoice& voice : _voices) voice = output.CreateVoice();
    const int rate = output.SampleRate();
    _rate = rate > 0 ? rate : FallbackRate;
    _pickUp = Clip("PickUp", SoundSynth::PickUp(_rate));
    _place = Clip("Place", SoundSynth::Place(_rate));
    _invalid = Clip("Invalid", SoundSynth::Invalid(_rate));
    _chime = Clip("Chime", SoundSynth::Chime(_rate));
    _impact = Clip("Impact", SoundSynth::Impact(_rate));
    _allClear = Clip("AllClear", SoundSynth::AllClear(_rate));
    _gameOver = Clip("GameOver", SoundSynth::GameOver(_rate));
    _spawn = Clip("Spawn", SoundSynth::Spawn(_rate));
}

void Sfx::PickUp() {
    Play(_pickUp, PickUpVolume, Jitter(1.0f, PickUpJitter));
}

void Sfx::Place(int32_t cells) {
    const float base =
        std::clamp(PlaceTop - PlacePerCell * static_cast<float>(cells), PlaceLowest, PlaceHighest);
    Play(_place, PlaceVolume, base * Jitter(1.0f, PlaceJitter));
}

void Sfx::Invalid() {
    Play(_invalid, InvalidVolume, 1.0f);
}

void Sfx::Spawn() {
    Play(_spawn, SpawnVolume, Jitter(1.0f, SpawnJitter));
}

void Sfx::GameOver() {
    Play(_gameOver, GameOverVolume, 1.0f);
}

void Sfx::Clear(int32_t lines, int32_t combo, bool allClear) {
    constexpr auto chordSteps = static_cast<int32_t>(ChordSteps.size());
    constexpr auto scaleSteps = static_cast<int32_t>(Pentatonic.size());
    const int32_t n = std::clamp(lines, 1, chordSteps);
    const int32_t top = ChordSteps[static_cast<size_t>(n - 1)];
    // combo - 1, kept so that the chord's top note stays on the scale; combo 1 or less is the root.
    const int32_t highestRoot = scaleSteps - 1 - top;
    const int32_t root = combo <= 1 ? 0 : std::min(combo - 1, highestRoot);

    const double start = platform::Services::Current().Audio->DspTime() + ChordLead;
    const float volume = ChordVolume / std::sqrt(static_cast<float>(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t semitones = Pentatonic[static_cast<size_t>(root + ChordSteps[static_cast<size_t>(i)])];
        PlayAt(_chime, volume, SoundSynth::Semitones(semitones), start + StrumGap * i);
    }
    if (lines > 1) {
        Play(_impact, std::min(ImpactBase + ImpactPerLine * static_cast<float>(lines), ImpactMax), 1.0f);
    }
    if (allClear) PlayAt(_allClear, AllClearVolume, 1.0f, start + AllClearDelay);
}

float Sfx::Jitter(float value, float amount) {
    const float u = platform::Services::Current().Random->Value();
    return value * (1.0f + (2.0f * u - 1.0f) * amount);
}

platform::AudioVoice& Sfx::NextVoice() {
    platform::AudioVoice& voice = _voices[static_cast<size_t>(_next)];
    _next = (_next + 1) % Voices;
    return voice;
}

void Sfx::Play(const std::shared_ptr<const platform::AudioClip>& clip, float volume, float pitch) {
    if (!_enabled) return;
    NextVoice().Play(clip, volume, pitch);
}

void Sfx::PlayAt(const std::shared_ptr<const platform::AudioClip>& clip, float volume, float pitch,
                 double dspTime) {
    if (!_enabled) return;
    NextVoice().PlayAt(clip, volume, pitch, dspTime);
}

std::shared_ptr<const platform::AudioClip> Sfx::Clip(const char* name, std::vector<float> samples) const {
    return platform::AudioClip::Make(name, _rate, std::move(samples));
}

}  // namespace tilewick
