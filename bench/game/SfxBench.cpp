// Building the sound player: its sixteen voices and the eight sounds rendered at 48 kHz. It is part of
// start-up, which has 200 ms to the first frame, everything included.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/Sfx.h"
#include "platform/AudioOutput.h"
#include "platform/RandomSource.h"
#include "platform/Services.h"

namespace tilewick {
namespace {

void BM_SfxConstruction48k(benchmark::State& state) {
    platform::Services services;
    services.Random = std::make_unique<platform::RandomSource>();
    services.Audio =
        std::make_unique<platform::AudioOutput>(nullptr, platform::AudioConfiguration{48000, 256});
    platform::Services::Install(&services);
    for (auto _ : state) {
        // Past the mixer's 64 voices a player gets silent voices, which cost the same to take.
        Sfx sfx;
        benchmark::DoNotOptimize(&sfx);
        benchmark::ClobberMemory();
    }
    platform::Services::Install(nullptr);
}
BENCHMARK(BM_SfxConstruction48k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilewick
