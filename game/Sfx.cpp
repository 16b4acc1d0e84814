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

// The sounds in the order of Sfx::Sound: clip name and recipe.
struct Recipe {
    const char* Name;
    std::vector<float> (*Render)(int32_t);
};
constexpr std::array<Recipe, 8> Recipes = {{
    {"PickUp", SoundSynth::PickUp},
    {"Place", SoundSynth::Place},
    {"Invalid", SoundSynth::Invalid},
    {"Chime", SoundSynth::Chime},
    {"Impact", SoundSynth::Impact},
    {"AllClear", SoundSynth::AllClear},
    {"GameOver", SoundSynth::GameOver},
    {"Spawn", SoundSynth::Spawn},
}};

// What a game asks for first, first: the opening's spawn, a pick-up, a placement.
constexpr std::array<size_t, 8> RenderOrder = {7, 0, 1, 2, 3, 4, 5, 6};

// Room for the sounds asked for while the clips are being rendered, so asking allocates nothing.
constexpr size_t WaitingRoom = 4 * Sfx::Voices;

double Now() {
    return platform::Services::Current().Audio->DspTime();
}

}  // namespace

Sfx::Sfx(Synthesis synthesis) {
    platform::AudioOutput& output = *platform::Services::Current().Audio;
    for (platform::AudioVoice& voice : _voices) voice = output.CreateVoice();
    const int rate = output.SampleRate();
    _rate = rate > 0 ? rate : FallbackRate;
    _waiting.reserve(WaitingRoom);
    _missing = Sounds;
    if (synthesis == Synthesis::AtOnce) {
        for (size_t i = 0; i < Sounds; ++i) Adopt(static_cast<Sound>(i), Recipes[i].Render(_rate));
        return;
    }
    // A pool without threads would render all eight in one frame: here they go one a frame instead.
    platform::WorkerPool& workers = *platform::Services::Current().Workers;
    _onWorkers = workers.Where() == platform::WorkerPool::Mode::Threads;
}

// From the second frame on, after the first present: the pool threads would otherwise take CPU from
// the main thread while it builds and shows the first frame.
void Sfx::StartRendering() {
    platform::WorkerPool& workers = *platform::Services::Current().Workers;
    for (size_t i : RenderOrder)
        _rendering[i] = workers.Run([render = Recipes[i].Render, rate = _rate] { return render(rate); });
    _renderingStarted = true;
}

void Sfx::Tick() {
    ++_ticks;
    if (_missing == 0) return;
    if (_onWorkers) {
        if (!_renderingStarted && _ticks > 1) StartRendering();
        for (size_t i = 0; i < Sounds; ++i) {
            if (_clips[i] || !_rendering[i].IsReady()) continue;
            Adopt(static_cast<Sound>(i), _rendering[i].Get());
            _rendering[i] = {};
        }
    } else if (_ticks > 1) {
        // The first frame renders nothing; each later one renders a sound: the one the oldest
        // waiting request needs, else the next in the order a game needs them.
        size_t i = Sounds;
        for (const Request& r : _waiting) {
            if (!ClipOf(r.What)) {
                i = static_cast<size_t>(r.What);
                break;
            }
        }
        for (size_t k = 0; i == Sounds && k < Sounds; ++k)
            if (!_clips[RenderOrder[k]]) i = RenderOrder[k];
        Adopt(static_cast<Sound>(i), Recipes[i].Render(_rate));
    }
    StartWaiting();
}

bool Sfx::Rendered() const {
    for (size_t i = 0; i < Sounds; ++i)
        if (!_clips[i] && !(_onWorkers && _rendering[i].IsReady())) return false;
    return true;
}

void Sfx::Adopt(Sound sound, std::vector<float> samples) {
    const size_t i = static_cast<size_t>(sound);
    _clips[i] = platform::AudioClip::Make(Recipes[i].Name, _rate, std::move(samples));
    --_missing;
}

// Starts the waiting sounds in the order they were asked for, up to the first whose clip is not
// ready, all moved later by the wait of the first so that a strum keeps its spacing.
void Sfx::StartWaiting() {
    if (_waiting.empty()) return;
    const double now = Now();
    const double delay = std::max(0.0, now - _waiting.front().At);
    size_t started = 0;
    for (; started < _waiting.size() && ClipOf(_waiting[started].What); ++started) {
        const Request& r = _waiting[started];
        const double at = r.At + delay;
        if (!r.Scheduled && at <= now) {
            NextVoice().Play(ClipOf(r.What), r.Volume, r.Pitch);
        } else {
            NextVoice().PlayAt(ClipOf(r.What), r.Volume, r.Pitch, at);
        }
    }
    _waiting.erase(_waiting.begin(), _waiting.begin() + static_cast<std::ptrdiff_t>(started));
}

void Sfx::PickUp() {
    Play(Sound::PickUp, PickUpVolume, Jitter(1.0f, PickUpJitter));
}

void Sfx::Place(int32_t cells) {
    const float base =
        std::clamp(PlaceTop - PlacePerCell * static_cast<float>(cells), PlaceLowest, PlaceHighest);
    Play(Sound::Place, PlaceVolume, base * Jitter(1.0f, PlaceJitter));
}

void Sfx::Invalid() {
    Play(Sound::Invalid, InvalidVolume, 1.0f);
}

void Sfx::Spawn() {
    Play(Sound::Spawn, SpawnVolume, Jitter(1.0f, SpawnJitter));
}

void Sfx::GameOver() {
    Play(Sound::GameOver, GameOverVolume, 1.0f);
}

void Sfx::Clear(int32_t lines, int32_t combo, bool allClear) {
    constexpr auto chordSteps = static_cast<int32_t>(ChordSteps.size());
    constexpr auto scaleSteps = static_cast<int32_t>(Pentatonic.size());
    const int32_t n = std::clamp(lines, 1, chordSteps);
    const int32_t top = ChordSteps[static_cast<size_t>(n - 1)];
    // combo - 1, kept so that the chord's top note stays on the scale; combo 1 or less is the root.
    const int32_t highestRoot = scaleSteps - 1 - top;
    const int32_t root = combo <= 1 ? 0 : std::min(combo - 1, highestRoot);

    const double start = Now() + ChordLead;
    const float volume = ChordVolume / std::sqrt(static_cast<float>(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t semitones = Pentatonic[static_cast<size_t>(root + ChordSteps[static_cast<size_t>(i)])];
        PlayAt(Sound::Chime, volume, SoundSynth::Semitones(semitones), start + StrumGap * i);
    }
    if (lines > 1) {
        Play(Sound::Impact, std::min(ImpactBase + ImpactPerLine * static_cast<float>(lines), ImpactMax),
             1.0f);
    }
    if (allClear) PlayAt(Sound::AllClear, AllClearVolume, 1.0f, start + AllClearDelay);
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

void Sfx::Play(Sound sound, float volume, float pitch) {
    if (!_enabled) return;
    if (_waiting.empty() && ClipOf(sound)) {
        NextVoice().Play(ClipOf(sound), volume, pitch);
        return;
    }
    _waiting.push_back({sound, volume, pitch, Now(), false});
}

void Sfx::PlayAt(Sound sound, float volume, float pitch, double dspTime) {
    if (!_enabled) return;
    if (_waiting.empty() && ClipOf(sound)) {
        NextVoice().PlayAt(ClipOf(sound), volume, pitch, dspTime);
        return;
    }
    _waiting.push_back({sound, volume, pitch, dspTime, true});
}

}  // namespace tilewick
