// The clear effects on their busiest frame: a three-rows-and-three-columns clear (39 pops, 39 shards)
// followed by the all-clear burst (64 more shards). Once the pools have grown, neither the clear nor
// the tick may allocate: every operator new of the process is counted and reported per iteration, and
// a benchmark that sees one fails.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <set>
#include <vector>

#include "bench/AllocationCounter.h"
#include "core/MoveResult.h"
#include "core/Shapes.h"
#include "game/Art.h"
#include "game/Effects.h"
#include "game/Layout.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/desktop/DesktopStartup.h"

using tilewick::bench::allocations;

namespace tilewick {
namespace {

std::unique_ptr<core::MoveResult> ThreeByThreeClear() {
    std::vector<int32_t> cells;
    std::set<int32_t> seen;
    for (int32_t r : {1, 4, 6})
        for (int32_t c = 0; c < 8; ++c)
            if (seen.insert(r * 8 + c).second) cells.push_back(r * 8 + c);
    for (int32_t c : {0, 3, 7})
        for (int32_t r = 0; r < 8; ++r)
            if (seen.insert(r * 8 + c).second) cells.push_back(r * 8 + c);
    std::vector<int32_t> colors;
    for (size_t i = 0; i < cells.size(); ++i) colors.push_back(static_cast<int32_t>(i % 7) + 1);
    auto clears = std::make_shared<const core::ClearResult>(std::vector<int32_t>{1, 4, 6},
                                                            std::vector<int32_t>{0, 3, 7}, std::move(cells));
    return std::make_unique<core::MoveResult>(core::MoveResult{0,
                                                               core::Piece(1, core::Shapes::Find("dot"), 3),
                                                               0,
                                                               0,
                                                               {0},
                                                               clears,
                                                               std::move(colors),
                                                               2,
                                                               core::MoveScore(1, 120, 240, 241, 2),
                                                               true,
                                                               false,
                                                               false});
}

struct Fixture {
    Fixture() {
        art.Build(layout.BlockPx, layout.BlockRadiusPx);
        effects.Apply(art, layout);
    }

    platform::InstalledServices services;
    platform::Scene scene;
    platform::SceneObject& world = scene.CreateObject("World");
    const Layout layout = Layout::Compute(1080, 2400, {0.0f, 0.0f, 1080.0f, 2400.0f}, 420.0f);
    Art art;
    Effects effects{world};
    const std::unique_ptr<core::MoveResult> move = ThreeByThreeClear();
};

void Report(benchmark::State& state, long long counted) {
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(counted), benchmark::Counter::kAvgIterations);
    if (counted != 0) state.SkipWithError("the effects allocated once their pools had grown");
}

// The frame of the clear: spawn everything, tick once, and cut it short for the next iteration.
void BM_EffectsClearFrame(benchmark::State& state) {
    Fixture f;
    // Growing the pools does allocate: reported too, it shows that the count sees the game's code.
    const long long beforeGrowth = allocations.load();
    f.effects.PlayClear(*f.move);
    f.effects.PlayAllClear();
    f.effects.Reset();
    state.counters["growthAllocs"] = static_cast<double>(allocations.load() - beforeGrowth);
    const long long before = allocations.load();
    for (auto _ : state) {
        f.effects.PlayClear(*f.move);
        f.effects.PlayAllClear();
        f.effects.Tick(1.0f / 120.0f);
        f.effects.Reset();
    }
    Report(state, allocations.load() - before);
}
BENCHMARK(BM_EffectsClearFrame)->Unit(benchmark::kMicrosecond);

// One tick with the pools at their busiest: 39 pops and 103 shards in flight (dt 0 keeps them so).
void BM_EffectsBusiestTick(benchmark::State& state) {
    Fixture f;
    f.effects.PlayClear(*f.move);
    f.effects.PlayAllClear();
    const long long before = allocations.load();
    for (auto _ : state) f.effects.Tick(0.0f);
    Report(state, allocations.load() - before);
    state.counters["shards"] = static_cast<double>(f.effects.ActiveShards());
}
BENCHMARK(BM_EffectsBusiestTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tilewick
