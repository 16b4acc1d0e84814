// The sprite set as the game builds it at start-up and at every change of screen: rasterising,
// uploading into textures with their mip chains and making the sprites. The whole start-up (eight
// sounds, sprites, layout, first game) has 200 ms.
#include <benchmark/benchmark.h>

#include "game/Art.h"
#include "game/Layout.h"

namespace tilewick {
namespace {

const Layout& Phone() {
    static const Layout layout = Layout::Compute(1080, 2400, {0.0f, 0.0f, 1080.0f, 2400.0f}, 420.0f);
    return layout;
}

// Build at the reference phone's 109-pixel block: seven blocks and the white square.
void BM_ArtBuild109(benchmark::State& state) {
    Art art;
    for (auto _ : state) {
        art.Build(Phone().BlockPx, Phone().BlockRadiusPx);
        benchmark::DoNotOptimize(art.White().get());
    }
}
BENCHMARK(BM_ArtBuild109)->Unit(benchmark::kMillisecond);

// One whole layout application's worth of sprites at 1080 x 2400, 420 dpi: Build, the board's world
// panels, the HUD's interface panels and its two loudspeaker icons.
void BM_ArtLayoutApplication(benchmark::State& state) {
    const int32_t worldRadii[] = {58, 55, 24};
    const int32_t uiRadii[] = {26, 24, 8, 45, 68, 42};
    Art art;
    for (auto _ : state) {
        art.Build(Phone().BlockPx, Phone().BlockRadiusPx);
        for (int32_t r : worldRadii) benchmark::DoNotOptimize(art.WorldPanel(r).get());
        for (int32_t r : uiRadii) benchmark::DoNotOptimize(art.UiPanel(r).get());
        benchmark::DoNotOptimize(art.SpeakerIcon(79, true).get());
        benchmark::DoNotOptimize(art.SpeakerIcon(79, false).get());
    }
}
BENCHMARK(BM_ArtLayoutApplication)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilewick

BENCHMARK_MAIN();
