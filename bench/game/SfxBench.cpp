// Building the sound player: its sixteen voices and the eight sounds rendered at 48 kHz. It is part of
// start-up, which has 200 ms to the first frame, everything included.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/Sfx.h"
#include "platform/AudioOutput.h"
#include "platform/RandomSource.h"
#include "platform/Services.h"
#include "platform/desktop/DesktopStartup.h"

namespace tilewick {
namespace {

void BM_SfxConstruction48k(benchmark::State& state) {
    const platform::InstalledServices services;
    services->Audio =
        std::make_unique<platform::AudioOutput>(nullptr, platform::AudioConfiguration{48000, 256});
    for (auto _ : state) {
        // Past the mixer's 64 voices a player gets silent voices, which cost the same to take.
        Sfx sfx;
        benchmark::DoNotOptimize(&sfx);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SfxConstruction48k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilewick
