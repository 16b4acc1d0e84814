// The whole game on the recording backend, off-screen at 1080 x 2400 and 420 dpi with a fixed 1/120 s
// frame, started the way the desktop game starts (desktop services, SDL's dummy audio device unless
// SDL_AUDIODRIVER says otherwise) and played through injected mouse input only:
// - the resident memory after a few games (registered first, so that a plain run measures it before
//   anything else has grown the heap; run it alone for a clean high-water mark);
// - the busiest frame step: an all-clear reached by real moves, with its burst and every pop of the
//   clear in flight, the shake and the move popup running, and the next piece dragged to and fro over
//   the board so that the ghost moves every frame; a frame is one App step plus the draw list built
//   and kept by the recording backend. Every operator new of the process is counted in those frames;
//   once the pools have grown the budget is none;
//   The frame that commits the all-clear (no piece held then: it has just been let go) is timed
//   apart, once per all-clear, into the commit counters;
// - start-up, from constructing the App through the boot to the first frame stepped and drawn.
// The game's whole CPU frame budget is 1 ms; start-up's is 200 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/e2e/BenchGame.h"
#include "bench/tools/AllClearSearch.h"
#include "core/GameState.h"
#include "core/Solver.h"
#include "game/Bootstrap.h"
#include "game/Effects.h"
#include "game/GameController.h"
#include "platform/App.h"
#include "platform/InputEvent.h"
#include "platform/SceneObject.h"
#include "platform/UiCanvas.h"
#include "platform/UiLabel.h"

using tilewick::bench::allocations;

namespace tilewick {
namespace {

using namespace tilewick::bench;
using tools::Cost;
using tools::Placement;

// ---------------------------------------------------------------------------------------------------

long long StatusKiB(std::string_view key) {
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        if (field.size() == key.size() + 1 && field.starts_with(key) && field.back() == ':') {
            long long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

double MiB(long long kib) {
    return static_cast<double>(kib) / 1024.0;
}

// A move of a plain greedy player: the legal move that leaves the lowest cost, ties broken at random.
Placement GreedyMove(const core::GameState& game, std::mt19937& random) {
    std::vector<Placement> best;
    int32_t bestCost = 0;
    for (int32_t slot = 0; slot < 3; ++slot) {
        for (int32_t row = 0; row < 8; ++row) {
            for (int32_t col = 0; col < 8; ++col) {
                if (!game.CanPlace(slot, col, row)) continue;
                core::GameState trial = game;
                trial.Place(slot, col, row);
                const int32_t cost = Cost(trial.Board());
                if (best.empty() || cost < bestCost) {
                    best.clear();
                    bestCost = cost;
                }
                if (cost == bestCost) best.push_back({slot, col, row});
            }
        }
    }
    return best[std::uniform_int_distribution<size_t>(0, best.size() - 1)(random)];
}

// A few whole games of a greedy player dragging with the mouse, each ended by the game-over card's
// "Play again"; then the process's resident set and its high-water mark.
void BM_ResidentMemoryAfterGames(benchmark::State& state) {
    const int games = static_cast<int>(state.range(0));
    for (auto _ : state) {
        BenchGame game(FirstSeed);
        game.Frames(60);
        state.counters["startMiB"] = MiB(StatusKiB("VmRSS"));
        std::mt19937 random(FirstSeed);
        long long moves = 0;
        for (int played = 0; played < games;) {
            if (game.Game().IsOver()) {
                ++played;
                game.Frames(static_cast<int>(Hud::GameOverReadyTime / FrameTime) + 10);
                if (played < games) game.Tap(game.Controller().HudView().PlayAgainRect().Center());
                game.Frames(30);
                continue;
            }
            const Placement m = GreedyMove(game.Game(), random);
            game.Play(m.Slot, m.Col, m.Row);
            ++moves;
        }
        state.counters["games"] = games;
        state.counters["gamesCounted"] = game.Controller().CurrentStats().Games;
        state.counters["moves"] = static_cast<double>(moves);
        state.counters["rssMiB"] = MiB(StatusKiB("VmRSS"));
        state.counters["hwmMiB"] = MiB(StatusKiB("VmHWM"));
    }
}
BENCHMARK(BM_ResidentMemoryAfterGames)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

// The busiest frame: each iteration is one frame of an all-clear's burst and pops with a piece being
// dragged; when the pops run out, the game plays on (untimed) to the next all-clear.
void BM_BusiestFrame(benchmark::State& state) {
    BenchGame game(FirstSeed);
    if (!WarmUpOnAnAllClear(game)) {
        state.SkipWithError("no all-clear found");
        return;
    }
    Burst burst;

    int frame = BusyFrames;
    std::pair<Vec2, Vec2> sweep;
    double commitSeconds = 0;
    double commitStepSeconds = 0;
    double stepSeconds = 0;
    long long commitAllocations = 0;
    long long commitLabelRenders = 0;
    long long steadyAllocations = 0;
    long long steadyLabelRenders = 0;
    long long bursts = 0;
    int fewestPops = 1 << 30;
    int fewestShards = 1 << 30;
    int mostPops = 0;
    int mostShards = 0;
    for (auto _ : state) {
        if (frame == BusyFrames) {
            if (bursts > 0) DropAndSettle(game);
            if (!PlayToAllClear(game, burst)) {
                state.SkipWithError("no all-clear found");
                return;
            }
            ++bursts;
            commitSeconds += burst.CommitSeconds;
            commitStepSeconds += burst.CommitStepSeconds;
            commitAllocations += burst.CommitAllocations;
            commitLabelRenders += burst.CommitLabelRenders;
            mostPops = std::max(mostPops, burst.Pops);
            mostShards = std::max(mostShards, burst.Shards);
            sweep = PickUpAfterBurst(game);
            frame = 0;
        }
        fewestPops = std::min(fewestPops, CountActive(game.Controller().World(), "Pop"));
        fewestShards = std::min(fewestShards, CountActive(game.Controller().World(), "Shard"));
        game.Move(frame % 2 == 0 ? sweep.first : sweep.second);
        const int rendersBefore = LabelRenders(game.Controller().Object());
        const long long allocationsBefore = allocations.load();
        const auto [step, draw] = game.TimedFrame();
        state.SetIterationTime(step + draw);
        stepSeconds += step;
        steadyAllocations += allocations.load() - allocationsBefore;
        steadyLabelRenders += LabelRenders(game.Controller().Object()) - rendersBefore;
        ++frame;
        if (game.Controller().DragSlot() < 0) {
            state.SkipWithError("the dragged piece was let go");
            return;
        }
    }
    state.counters["allocsPerFrame"] =
        benchmark::Counter(static_cast<double>(steadyAllocations), benchmark::Counter::kAvgIterations);
    state.counters["labelRendersPerFrame"] =
        benchmark::Counter(static_cast<double>(steadyLabelRenders), benchmark::Counter::kAvgIterations);
    state.counters["bursts"] = static_cast<double>(bursts);
    state.counters["stepUs"] = benchmark::Counter(stepSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["commitUs"] = commitSeconds * 1e6 / static_cast<double>(bursts);
    state.counters["commitStepUs"] = commitStepSeconds * 1e6 / static_cast<double>(bursts);
    state.counters["commitAllocs"] = static_cast<double>(commitAllocations) / static_cast<double>(bursts);
    state.counters["commitLabelRenders"] =
        static_cast<double>(commitLabelRenders) / static_cast<double>(bursts);
    state.counters["mostPops"] = mostPops;
    state.counters["mostShards"] = mostShards;
    state.counters["fewestPops"] = fewestPops;
    state.counters["fewestShards"] = fewestShards;
}
BENCHMARK(BM_BusiestFrame)
    ->Iterations(BusyFrames * 8)
    ->Repetitions(5)
    ->UseManualTime()
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// Start-up: constructing the App (window, renderer, services), the boot (sounds, sprites, layout, the
// first game) and the first frame stepped with its draw list built. Closing the game is not timed.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto game = std::make_unique<BenchGame>(FirstSeed);
        game->Frame();
        state.SetIterationTime(Seconds(Clock::now() - start));
        game.reset();
    }
}
BENCHMARK(BM_StartUpToFirstFrame)
    ->Iterations(10)
    ->Repetitions(5)
    ->UseManualTime()
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilewick

BENCHMARK_MAIN();
