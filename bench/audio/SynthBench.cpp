// Rendering the eight sounds is part of start-up (budget: 200 ms to the first frame, everything included).
#include <benchmark/benchmark.h>

#include <vector>

#include "audio/SoundSynth.h"

namespace {

namespace SoundSynth = tilewick::audio::SoundSynth;

constexpr int32_t Rate = 48000;

void RenderAllEight(benchmark::State& state) {
    for (auto _ : state) {
        for (auto render :
             {SoundSynth::PickUp, SoundSynth::Place, SoundSynth::Invalid, SoundSynth::Chime,
              SoundSynth::Impact, SoundSynth::AllClear, SoundSynth::GameOver, SoundSynth::Spawn}) {
            std::vector<float> buffer = render(Rate);
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(RenderAllEight)->Unit(benchmark::kMillisecond);

// The largest single job, and the one a change to the bell or the mixer moves most.
void RenderAllClear(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<float> buffer = SoundSynth::AllClear(Rate);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RenderAllClear)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
