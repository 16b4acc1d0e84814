// Rasterising the sprite set, which happens at start-up and at every change of screen. The whole
// start-up (eight sounds, sprites, layout, first game) has 200 ms.
#include <benchmark/benchmark.h>

#include "game/Layout.h"
#include "game/Palette.h"
#include "game/SpriteRaster.h"

namespace tilewick {
namespace {

// The seven blocks and the white square of a layout.
void DrawBlockSet(const Layout& layout) {
    for (int32_t i = 0; i < Palette::Size(); ++i) {
        Pixmap block = SpriteRaster::DrawBlock(layout.BlockPx, layout.BlockRadiusPx,
                                               Palette::Blocks[static_cast<size_t>(i)]);
        benchmark::DoNotOptimize(block.Bytes().data());
    }
    Pixmap white = SpriteRaster::DrawRounded(layout.BlockPx, layout.BlockRadiusPx, {1.0f, 1.0f, 1.0f, 1.0f});
    benchmark::DoNotOptimize(white.Bytes().data());
}

// The seven blocks and the white square at the reference phone's 109-pixel block.
void BM_BlockSet109(benchmark::State& state) {
    const Layout layout = Layout::Compute(1080, 2400, {0.0f, 0.0f, 1080.0f, 2400.0f}, 420.0f);
    for (auto _ : state) {
        DrawBlockSet(layout);
    }
}
BENCHMARK(BM_BlockSet109)->Unit(benchmark::kMillisecond);

// Everything one layout application at 1080 x 2400, 420 dpi draws: the block set, the board's three
// world panels, the HUD's six interface panels and the two loudspeaker icons.
void BM_FullSpriteSet1080x2400(benchmark::State& state) {
    const Layout layout = Layout::Compute(1080, 2400, {0.0f, 0.0f, 1080.0f, 2400.0f}, 420.0f);
    const int32_t panelRadii[] = {58, 55, 24, 26, 24, 8, 45, 68, 42};
    for (auto _ : state) {
        DrawBlockSet(layout);
        for (int32_t r : panelRadii) {
            Pixmap panel = SpriteRaster::DrawPanel(r);
            benchmark::DoNotOptimize(panel.Bytes().data());
        }
        for (bool on : {true, false}) {
            Pixmap icon = SpriteRaster::DrawSpeakerIcon(79, on);
            benchmark::DoNotOptimize(icon.Bytes().data());
        }
    }
}
BENCHMARK(BM_FullSpriteSet1080x2400)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilewick

BENCHMARK_MAIN();
