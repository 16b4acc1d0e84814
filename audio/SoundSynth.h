#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Every sound of the game, rendered in code once at start-up. Each recipe takes the output sample rate
// (samples per second, at least 1) and returns a new mono buffer that the caller owns, already cleaned of
// its mean, faded at both ends and normalised to the recipe's peak. Pitch changes at play time are the
// player's business. Pure and deterministic: the same rate gives the same bits (single precision
// throughout, no contraction into fused multiply-adds); nothing is cached here.
namespace tilewick::audio::SoundSynth {

std::vector<float> PickUp(int32_t rate);
std::vector<float> Place(int32_t rate);
std::vector<float> Invalid(int32_t rate);
std::vector<float> Chime(int32_t rate);
std::vector<float> Impact(int32_t rate);
std::vector<float> AllClear(int32_t rate);
std::vector<float> GameOver(int32_t rate);
std::vector<float> Spawn(int32_t rate);

// The playback-rate factor that raises a sound by `semis` semitones: 2^(semis / 12) in single precision.
float Semitones(int32_t semis);

// The recipes' building blocks. Reachable so that tests can pin them; the player has no use for them.
namespace Detail {

// 0 below 0, 1 above 1, else x.
float Clamp01(float x);

// Zeroed, ceil(rate * seconds) samples long with the product taken in single precision (which can be
// one sample more than exact arithmetic gives).
std::vector<float> Buffer(int32_t rate, float seconds);

// A finished bell on 523.25 Hz: seven decaying partials, decay times scaled by decayScale, and with
// withPop a short rising chirp at the strike.
std::vector<float> Bell(int32_t rate, float seconds, float decayScale, bool withPop);

// In place: removes the mean, fades in over rate / 1000 samples and out over rate / 200 (none when that
// is 0), then scales so the largest magnitude is `peak`. A silent buffer stays silent.
void Finish(std::span<float> s, int32_t rate, float peak);

// Adds `sound`, read at speed `pitch` (>= 0) with linear interpolation and scaled by gain, into `into`
// from sample `offset` on. Stops when the read reaches the last sample of `sound`; never writes outside
// `into` (an offset at or past its end writes nothing).
void Mix(std::span<float> into, std::span<const float> sound, size_t offset, float pitch, float gain);

// Where note `index` (0 to 6) of the all-clear arpeggio starts, and where its chord starts, in samples.
size_t ArpeggioOffset(int32_t rate, int32_t index);
size_t ChordOffset(int32_t rate);

}  // namespace Detail

}  // namespace tilewick::audio::SoundSynth
