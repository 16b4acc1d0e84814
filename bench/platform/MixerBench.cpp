#include "platform/Mixer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace tilewick::platform {
namespace {

// The game's busiest sound moment: all 16 voices playing, some off pitch, one 256-frame stereo
// buffer as SDL's callback asks for it.
void BM_MixSixteenVoices256Frames(benchmark::State& state) {
    constexpr int Rate = 48000;
    Mixer mixer(Rate);
    std::vector<float> samples(Rate * 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 97) / 97.0f - 0.5f;
    const auto clip = AudioClip::Make("bench", Rate, samples);
    std::vector<int> voices;
    for (int i = 0; i < 16; ++i) voices.push_back(mixer.AddVoice());
    std::vector<float> out(256 * 2);
    int64_t mixed = 0;
    for (auto _ : state) {
        if (mixed % (Rate / 2) == 0) {
            for (int i = 0; i < 16; ++i)
                mixer.Play(voices[static_cast<size_t>(i)], clip, 0.5f, 0.9f + 0.02f * i);
        }
        mixer.Mix(out.data(), 256, 2);
        mixed += 256;
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_MixSixteenVoices256Frames);

}  // namespace
}  // namespace tilewick::platform
