#include "audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

#include "audio/Noise.h"

namespace tilewick::audio::SoundSynth {
namespace {

// The single-precision value of 2 pi, as every oscillator uses it.
constexpr float TwoPi = 6.2831855f;

// Fades: rate / FadeInDivisor samples in (1 ms), rate / FadeOutDivisor samples out (5 ms).
constexpr int32_t FadeInDivisor = 1000;
constexpr int32_t FadeOutDivisor = 200;
// Normalising never divides by less than this, so a silent buffer stays silent instead of blowing up.
constexpr float MinPeak = 0.000001f;

// Lengths in seconds and peaks of the finished sounds.
constexpr float PickUpSeconds = 0.05f;
constexpr float PickUpPeak = 0.6f;
constexpr float PlaceSeconds = 0.15f;
constexpr float PlacePeak = 0.9f;
constexpr float InvalidSeconds = 0.18f;
constexpr float InvalidPeak = 0.7f;
constexpr float ChimeSeconds = 1.1f;
constexpr float ImpactSeconds = 0.35f;
constexpr float ImpactPeak = 0.9f;
constexpr float AllClearSeconds = 1.9f;
constexpr float AllClearPeak = 0.9f;
constexpr float GameOverSeconds = 1.4f;
constexpr float GameOverPeak = 0.7f;
constexpr float SpawnSeconds = 0.12f;
constexpr float SpawnPeak = 0.5f;

// The bell: partial frequency ratios over BellBase, their amplitudes and decay times (s).
constexpr float BellBase = 523.25f;
constexpr float BellPeak = 0.85f;
constexpr std::array<float, 7> BellRatios = {1.0f, 2.0f, 3.0f, 4.16f, 5.43f, 6.8f, 8.0f};
constexpr std::array<float, 7> BellAmplitudes = {1.0f, 0.55f, 0.3f, 0.18f, 0.1f, 0.05f, 0.03f};
constexpr std::array<float, 7> BellDecays = {0.55f, 0.32f, 0.2f, 0.12f, 0.08f, 0.05f, 0.03f};

// The game-over phrase: three falling notes (Hz), each with three partials.
constexpr std::array<float, 3> GameOverNotes = {392.0f, 329.63f, 261.63f};
constexpr std::array<float, 3> GameOverRatios = {1.0f, 2.0f, 3.0f};
constexpr std::array<float, 3> GameOverAmplitudes = {1.0f, 0.3f, 0.1f};
constexpr std::array<float, 3> GameOverDecays = {0.7f, 0.3f, 0.15f};
constexpr float GameOverNoteSpacing = 0.2f;

// The all-clear: arpeggio and chord steps in semitones, their timing (s) and gains.
constexpr std::array<int32_t, 7> ArpeggioSteps = {0, 4, 7, 12, 16, 19, 24};
constexpr std::array<int32_t, 4> ChordSteps = {0, 4, 7, 12};
constexpr float ArpeggioSpacing = 0.055f;
constexpr float ArpeggioGain = 0.55f;
constexpr float ChordStart = 0.42f;
constexpr float ChordGain = 0.4f;
constexpr float AllClearImpactGain = 0.5f;
constexpr float ShimmerTremoloHz = 12.0f;

// Per-sample time and oscillator step; kept as helpers so every recipe rounds them the same way.
float TimeOf(size_t i, float rate) {
    return static_cast<float>(i) / rate;
}
float Advance(float& phase, float hz, float rate) {
    phase += TwoPi * hz / rate;
    return std::sin(phase);
}

}  // namespace

float Semitones(int32_t semis) {
    return std::pow(2.0f, static_cast<float>(semis) / 12.0f);
}

namespace Detail {

float Clamp01(float x) {
    if (x < 0.0f) return 0.0f;
    if (x > 1.0f) return 1.0f;
    return x;
}

std::vector<float> Buffer(int32_t rate, float seconds) {
    assert(rate > 0 && seconds >= 0.0f);
    return std::vector<float>(static_cast<size_t>(std::ceil(static_cast<float>(rate) * seconds)), 0.0f);
}

void Finish(std::span<float> s, int32_t rate, float peak) {
    assert(rate > 0);
    const size_t length = s.size();

    float sum = 0.0f;
    for (const float v : s) sum += v;
    const float mean = sum / static_cast<float>(std::max<size_t>(1, length));
    for (float& v : s) v -= mean;

    const size_t n = std::min(length, static_cast<size_t>(rate / FadeInDivisor));
    for (size_t i = 0; i < n; ++i) s[i] = s[i] * static_cast<float>(i) / static_cast<float>(n);

    const size_t m = std::min(length, static_cast<size_t>(rate / FadeOutDivisor));
    for (size_t i = 0; i < m; ++i) {
        float& v = s[length - 1 - i];
        v = v * static_cast<float>(i) / static_cast<float>(m);
    }

    float a = MinPeak;
    for (const float v : s) a = std::max(a, std::fabs(v));
    const float factor = peak / a;
    for (float& v : s) v *= factor;
}

void Mix(std::span<float> into, std::span<const float> sound, size_t offset, float pitch, float gain) {
    assert(pitch >= 0.0f);
    for (size_t i = 0; offset < into.size() && i < into.size() - offset; ++i) {
        const float pos = static_cast<float>(i) * pitch;
        const size_t k = static_cast<size_t>(pos);
        if (k + 1 >= sound.size()) return;
        into[offset + i] =
            into[offset + i] + (sound[k] + (pos - static_cast<float>(k)) * (sound[k + 1] - sound[k])) * gain;
    }
}

std::vector<float> Bell(int32_t rate, float seconds, float decayScale, bool withPop) {
    std::vector<float> s = Buffer(rate, seconds);
    const float fr = static_cast<float>(rate);
    std::array<float, BellRatios.size()> phase{};
    std::array<float, BellRatios.size()> step{};
    std::array<float, BellRatios.size()> decay{};
    for (size_t p = 0; p < BellRatios.size(); ++p) {
        step[p] = TwoPi * BellBase * BellRatios[p] / fr;
        decay[p] = BellDecays[p] * decayScale;
    }
    float popPhase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(i, fr);
        float sum = 0.0f;
        for (size_t p = 0; p < BellRatios.size(); ++p) {
            phase[p] += step[p];
            sum += BellAmplitudes[p] * std::sin(phase[p]) * std::exp(-t / decay[p]);
        }
        if (withPop) {
            // A chirp rising from 350 Hz to 1500 Hz over the first 30 ms.
            const float p = Clamp01(t / 0.03f);
            sum += 0.45f * Advance(popPhase, 350.0f + 1150.0f * p, fr) * std::exp(-t / 0.018f);
        }
        s[i] = sum;
    }
    Finish(s, rate, BellPeak);
    return s;
}

size_t ArpeggioOffset(int32_t rate, int32_t index) {
    return static_cast<size_t>(static_cast<float>(index) * ArpeggioSpacing * static_cast<float>(rate));
}

size_t ChordOffset(int32_t rate) {
    return static_cast<size_t>(static_cast<float>(rate) * ChordStart);
}

}  // namespace Detail

using Detail::Buffer;
using Detail::Clamp01;
using Detail::Finish;

std::vector<float> PickUp(int32_t rate) {
    std::vector<float> s = Buffer(rate, PickUpSeconds);
    const float fr = static_cast<float>(rate);
    Noise noise;
    float high = 0.0f, low = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float r = noise.Next();
        const float t = TimeOf(i, fr);
        const float a = Advance(high, 2100.0f, fr) * std::exp(-t / 0.008f);
        const float b = 0.4f * Advance(low, 700.0f, fr) * std::exp(-t / 0.01f);
        const float c = 0.15f * r * std::exp(-t / 0.0015f);
        s[i] = a + b + c;
    }
    Finish(s, rate, PickUpPeak);
    return s;
}

std::vector<float> Place(int32_t rate) {
    std::vector<float> s = Buffer(rate, PlaceSeconds);
    const float fr = static_cast<float>(rate);
    Noise noise;
    float body = 0.0f, mid = 0.0f, click = 0.0f, lp = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float r = noise.Next();
        const float t = TimeOf(i, fr);
        // The body falls from 437 Hz to 190 Hz.
        const float bodyHz = 190.0f * (1.0f + 1.3f * std::exp(-t / 0.006f));
        const float a = 0.9f * Advance(body, bodyHz, fr) * std::exp(-t / 0.045f);
        const float b = 0.5f * Advance(mid, 516.8f, fr) * std::exp(-t / 0.014f);
        const float c = 0.25f * Advance(click, 969.0f, fr) * std::exp(-t / 0.004f);
        lp = lp + (r - lp) * 0.25f;
        const float d = 0.3f * (r - lp) * std::exp(-t / 0.0018f);
        s[i] = std::tanh(1.6f * (a + b + c + d));
    }
    Finish(s, rate, PlacePeak);
    return s;
}

std::vector<float> Invalid(int32_t rate) {
    std::vector<float> s = Buffer(rate, InvalidSeconds);
    const float fr = static_cast<float>(rate);
    float phase = 0.0f, lp = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(i, fr);
        const float hz = 105.0f + 45.0f * std::exp(-t / 0.03f);
        phase += TwoPi * hz / fr;
        const float x = std::tanh(1.4f * (std::sin(phase) + 0.3f * std::sin(2.0f * phase)));
        lp = lp + (std::exp(-t / 0.07f) * x - lp) * 0.35f;
        s[i] = lp;
    }
    Finish(s, rate, InvalidPeak);
    return s;
}

std::vector<float> Chime(int32_t rate) {
    return Detail::Bell(rate, ChimeSeconds, 1.0f, true);
}

std::vector<float> Impact(int32_t rate) {
    std::vector<float> s = Buffer(rate, ImpactSeconds);
    const float fr = static_cast<float>(rate);
    Noise noise;
    float phase = 0.0f, lp = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float r = noise.Next();
        const float t = TimeOf(i, fr);
        const float e = std::exp(-t / 0.05f);
        // 95 Hz falling to 48 Hz, under low-passed noise that dies with the same envelope.
        const float body = Advance(phase, 48.0f + 47.0f * e, fr) * std::exp(-t / 0.14f);
        lp = lp + (r - lp) * 0.11f;
        s[i] = std::tanh(1.8f * (body + 0.9f * e * lp));
    }
    Finish(s, rate, ImpactPeak);
    return s;
}

std::vector<float> AllClear(int32_t rate) {
    const std::vector<float> bellA = Detail::Bell(rate, 0.9f, 0.6f, false);
    const std::vector<float> bellB = Detail::Bell(rate, 1.4f, 1.6f, false);
    const std::vector<float> impact = Impact(rate);
    std::vector<float> s = Buffer(rate, AllClearSeconds);
    const float fr = static_cast<float>(rate);

    for (size_t i = 0; i < ArpeggioSteps.size(); ++i) {
        Detail::Mix(s, bellA, Detail::ArpeggioOffset(rate, static_cast<int32_t>(i)),
                    Semitones(ArpeggioSteps[i]), ArpeggioGain);
    }
    const size_t chord = Detail::ChordOffset(rate);
    for (const int32_t step : ChordSteps) Detail::Mix(s, bellB, chord, Semitones(step), ChordGain);
    Detail::Mix(s, impact, 0, 1.0f, AllClearImpactGain);

    // Shimmer: high-passed noise swelling in from 0.1 s, fading after 0.4 s, with a 12 Hz tremolo.
    Noise noise;
    float lp = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float r = noise.Next();
        const float t = TimeOf(i, fr);
        const float ramp = Clamp01((t - 0.1f) / 0.3f);
        const float tail = std::max(0.0f, t - 0.4f);
        lp = lp + (r - lp) * 0.5f;
        const float h = r - lp;
        const float tremolo = 0.6f + 0.4f * std::sin(TwoPi * ShimmerTremoloHz * t);
        s[i] = s[i] + tremolo * h * 0.12f * ramp * std::exp(-2.0f * tail);
    }
    for (float& v : s) v = std::tanh(1.2f * v);
    Finish(s, rate, AllClearPeak);
    return s;
}

std::vector<float> GameOver(int32_t rate) {
    std::vector<float> s = Buffer(rate, GameOverSeconds);
    const float fr = static_cast<float>(rate);
    // The notes overlap: each rings on to the end of the buffer.
    for (size_t note = 0; note < GameOverNotes.size(); ++note) {
        const size_t start = static_cast<size_t>(static_cast<float>(note) * GameOverNoteSpacing * fr);
        std::array<float, GameOverRatios.size()> phase{};
        std::array<float, GameOverRatios.size()> step{};
        for (size_t p = 0; p < GameOverRatios.size(); ++p) {
            step[p] = TwoPi * GameOverNotes[note] * GameOverRatios[p] / fr;
        }
        for (size_t j = start; j < s.size(); ++j) {
            const float t = TimeOf(j - start, fr);
            float sum = 0.0f;
            for (size_t p = 0; p < GameOverRatios.size(); ++p) {
                phase[p] += step[p];
                sum += GameOverAmplitudes[p] * std::sin(phase[p]) * std::exp(-t / GameOverDecays[p]);
            }
            s[j] = s[j] + 0.6f * sum;
        }
    }
    float lp = 0.0f;
    for (float& v : s) {
        lp = lp + (v - lp) * 0.3f;
        v = lp;
    }
    Finish(s, rate, GameOverPeak);
    return s;
}

std::vector<float> Spawn(int32_t rate) {
    std::vector<float> s = Buffer(rate, SpawnSeconds);
    const float fr = static_cast<float>(rate);
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(i, fr);
        // Rising from 420 Hz to 780 Hz over the first 50 ms.
        const float p = Clamp01(t / 0.05f);
        s[i] = Advance(phase, 420.0f + 360.0f * p, fr) * std::exp(-t / 0.035f);
    }
    Finish(s, rate, SpawnPeak);
    return s;
}

}  // namespace tilewick::audio::SoundSynth
