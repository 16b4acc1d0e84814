// The game through the real SDL renderer (OpenGL, Mesa under Xvfb) in a window of 1080 x 2400 pixels
// at 420 dpi, of 450 x 1000 at 160 dpi and of a large phone's 1440 x 3200 at 560 dpi, beside a floor measured
// in the same run: the same window and renderer flags, clearing and presenting only (FloorWindow). Every
// figure is the main thread's CPU time (CLOCK_THREAD_CPUTIME_ID), the step of a frame with its drawing and
// present, except processCpuUs, the whole process's (CLOCK_PROCESS_CPUTIME_ID: the GL driver's threads
// too), and screensFilled / mostScreensFilled, the pixels the draw calls covered in screens:
// - the floor's frame, and the game's while nothing moves (a frame that shows nothing new is not
//   drawn again), while a piece is dragged over the board, and in the busiest frames (an all-clear's
//   burst and pops with a piece dragged to and fro): the mean and the worst, with the draw calls,
//   texture switches, texture creations and allocations (operator new) of the frames that drew;
//   frames in which the score rolled are counted apart (rollAllocs, rollTextureCreations);
// - exec to first present of the stripped-down floor program and of the game itself (`tilewick`),
//   alternately in one run: each is started with a probe preloaded that ends it at its first present
//   (FirstPresentProbe), with the dummy audio driver and a data folder of its own in which the game
//   finds the window at the floor's size.
// Needs a display with room for a 1440 x 3200 window: scripts/renderer-bench.sh runs it under Xvfb.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/e2e/BenchGame.h"
#include "platform/Preferences.h"
#include "platform/desktop/StoredWindowPlace.h"
#include "platform/sdl/SdlDrawBackend.h"
#include "platform/sdl/testing/FloorWindow.h"

namespace tilewick::bench {
namespace {

struct ScreenCase {
    int Width;
    int Height;
    float Dpi;
};
constexpr ScreenCase Cases[] = {{1080, 2400, 420.0f}, {450, 1000, 160.0f}, {1440, 3200, 560.0f}};

BenchScreen WindowOf(const benchmark::State& state) {
    const ScreenCase& c = Cases[state.range(0)];
    return {c.Width, c.Height, c.Dpi, true};
}

// Page faults the calling thread has taken so far (a buffer given back to the system and touched
// again faults anew).
long long ThreadFaults() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt + u.ru_majflt;
}

bool HaveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return true;
    state.SkipWithError("no display: run under Xvfb (scripts/renderer-bench.sh)");
    return false;
}

// What frames cost, summed over the frames measured.
class FrameCosts {
public:
    explicit FrameCosts(BenchGame& game)
        : _game(game), _backend(dynamic_cast<platform::SdlDrawBackend&>(game.App().Backend())) {}

    // One frame, timed on the main thread; returns its CPU seconds.
    double Frame() {
        const long long presentedBefore = _game.App().PresentedFrames();
        const platform::UiLabel* score = ScoreLabel(_game.Controller().Object());
        const int scoreBefore = score ? score->RenderCount() : 0;
        const int relayoutsBefore = LabelRenders(_game.Controller().Object());
        const long long allocationsBefore = allocations.load();
        const long long faultsBefore = ThreadFaults();
        const double processStart = ProcessSeconds();
        const double start = ThreadSeconds();
        _game.Frame();
        const double cpu = ThreadSeconds() - start;
        _processCpu += ProcessSeconds() - processStart;
        _faults += ThreadFaults() - faultsBefore;
        const long long allocated = allocations.load() - allocationsBefore;
        ++_frames;
        _cpu += cpu;
        _worstCpu = std::max(_worstCpu, cpu);
        _allocations += allocated;
        if (_game.App().PresentedFrames() > presentedBefore) {
            const platform::SdlDrawBackend::Stats& s = _backend.LastStats();
            ++_drawn;
            _drawCalls += s.DrawCalls;
            _switches += s.TextureSwitches;
            _creations += s.TextureCreations;
            _mostDrawCalls = std::max(_mostDrawCalls, s.DrawCalls);
            _filled += s.ScreensFilled;
            _mostFilled = std::max(_mostFilled, s.ScreensFilled);
            const auto& quads = _game.App().LastDrawList().Quads;
            _quads += static_cast<double>(quads.size());
            for (const auto& q : quads) {
                const float w = std::abs(q.Positions[2].X - q.Positions[0].X);
                const float h = std::abs(q.Positions[2].Y - q.Positions[0].Y);
                _area += static_cast<double>(w * h);
                if (q.Tint.A <= 0.0f) ++_clearQuads;
            }
            _mostSwitches = std::max(_mostSwitches, s.TextureSwitches);
            // The score's text changed this frame: it is rolling.
            if (score && score->RenderCount() != scoreBefore) {
                ++_rollFrames;
                _rollAllocations += allocated;
                _rollCreations += s.TextureCreations;
            }
        }
        _relayouts += LabelRenders(_game.Controller().Object()) - relayoutsBefore;
        return cpu;
    }

    void Report(benchmark::State& state) const {
        const auto per = [](double sum, long long count) {
            return count > 0 ? sum / static_cast<double>(count) : 0.0;
        };
        state.counters["cpuUs"] = per(_cpu * 1e6, _frames);
        state.counters["worstCpuUs"] = _worstCpu * 1e6;
        state.counters["processCpuUs"] = per(_processCpu * 1e6, _frames);
        state.counters["drawnFrames"] = static_cast<double>(_drawn);
        state.counters["drawCalls"] = per(_drawCalls, _drawn);
        state.counters["mostDrawCalls"] = _mostDrawCalls;
        state.counters["switches"] = per(_switches, _drawn);
        state.counters["mostSwitches"] = _mostSwitches;
        state.counters["textureCreations"] = per(_creations, _drawn);
        state.counters["quads"] = per(_quads, _drawn);
        state.counters["screensCovered"] =
            per(_area, _drawn) /
            (static_cast<double>(_game.App().LastDrawList().Width) * _game.App().LastDrawList().Height);
        state.counters["clearQuads"] = per(_clearQuads, _drawn);
        state.counters["screensFilled"] = per(_filled, _drawn);
        state.counters["mostScreensFilled"] = _mostFilled;
        state.counters["faultsPerFrame"] = per(static_cast<double>(_faults), _frames);
        state.counters["allocsPerFrame"] = per(static_cast<double>(_allocations), _frames);
        state.counters["relayoutsPerFrame"] = per(static_cast<double>(_relayouts), _frames);
        state.counters["rollFrames"] = static_cast<double>(_rollFrames);
        state.counters["rollAllocs"] = static_cast<double>(_rollAllocations);
        state.counters["rollTextureCreations"] = static_cast<double>(_rollCreations);
    }

private:
    BenchGame& _game;
    platform::SdlDrawBackend& _backend;
    long long _frames = 0;
    long long _drawn = 0;
    double _cpu = 0;
    double _worstCpu = 0;
    double _processCpu = 0;
    double _filled = 0;
    double _mostFilled = 0;
    double _drawCalls = 0;
    double _switches = 0;
    double _creations = 0;
    int _mostDrawCalls = 0;
    int _mostSwitches = 0;
    long long _allocations = 0;
    long long _faults = 0;
    double _quads = 0;
    double _area = 0;
    double _clearQuads = 0;
    long long _relayouts = 0;
    long long _rollFrames = 0;
    long long _rollAllocations = 0;
    long long _rollCreations = 0;
};

void BM_FloorFrame(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    const ScreenCase& c = Cases[state.range(0)];
    platform::FloorWindow window(c.Width, c.Height);
    for (int i = 0; i < 30; ++i) window.Frame();
    double worst = 0;
    double total = 0;
    double processTotal = 0;
    const long long faultsBefore = ThreadFaults();
    for (auto _ : state) {
        const double processStart = ProcessSeconds();
        const double start = ThreadSeconds();
        window.Frame();
        const double cpu = ThreadSeconds() - start;
        processTotal += ProcessSeconds() - processStart;
        worst = std::max(worst, cpu);
        total += cpu;
        state.SetIterationTime(cpu);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["cpuUs"] = total * 1e6 / frames;
    state.counters["worstCpuUs"] = worst * 1e6;
    state.counters["processCpuUs"] = processTotal * 1e6 / frames;
    state.counters["faultsPerFrame"] = static_cast<double>(ThreadFaults() - faultsBefore) / frames;
}

// Nothing moves: the opening once its pop-in and the tray's spawn are over.
void BM_IdleFrame(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    BenchGame game(FirstSeed, WindowOf(state));
    game.Frames(240);
    FrameCosts costs(game);
    for (auto _ : state) state.SetIterationTime(costs.Frame());
    costs.Report(state);
}

// A piece of the opening tray held over the board and moved a column to and fro every frame.
void BM_DraggingFrame(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    BenchGame game(FirstSeed, WindowOf(state));
    game.Frames(240);
    const std::pair<Vec2, Vec2> sweep = PickUpAfterBurst(game);
    game.Frames(10);
    FrameCosts costs(game);
    bool there = false;
    for (auto _ : state) {
        game.Move(there ? sweep.first : sweep.second);
        there = !there;
        state.SetIterationTime(costs.Frame());
    }
    costs.Report(state);
}

// The busiest frames: an all-clear's commit is played (untimed), then every frame of its burst and
// pops with a piece dragged to and fro over the board; when the pops run out the game plays on to the
// next all-clear.
void BM_BusiestFrame(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    BenchGame game(FirstSeed, WindowOf(state));
    if (!WarmUpOnAnAllClear(game)) {
        state.SkipWithError("no all-clear found");
        return;
    }
    Burst burst;
    FrameCosts costs(game);
    int frame = BusyFrames;
    int bursts = 0;
    std::pair<Vec2, Vec2> sweep;
    for (auto _ : state) {
        if (frame == BusyFrames) {
            state.PauseTiming();
            // The warm-up let its piece go already; later bursts let go of the one the last picked up.
            if (bursts > 0) DropAndSettle(game);
            if (!PlayToAllClear(game, burst)) {
                state.SkipWithError("no all-clear found");
                return;
            }
            ++bursts;
            sweep = PickUpAfterBurst(game);
            frame = 0;
            state.ResumeTiming();
        }
        game.Move(frame % 2 == 0 ? sweep.first : sweep.second);
        state.SetIterationTime(costs.Frame());
        ++frame;
    }
    costs.Report(state);
}

// ---------------------------------------------------------------------------------------------------
// Exec to first present.

// The started programs' data folder.
std::filesystem::path ProbeFolder() {
    return DataFolder() / "exec";
}

// Seconds from fork to the exit the probe makes at the program's first present; negative when it
// ended otherwise.
double ExecToFirstPresent(const std::vector<std::string>& command) {
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child == 0) {
        setenv("LD_PRELOAD", TILEWICK_PROBE_PATH, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_DATA_HOME", ProbeFolder().string().c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        std::vector<char*> argv;
        for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return static_cast<double>(end.tv_sec - start.tv_sec) +
           static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9;
}

// The game's data folder, with the window kept at the floor's size by an earlier run.
void KeepWindowPlace(const ScreenCase& c) {
    const std::filesystem::path folder = ProbeFolder() / "fenwoodhale" / "tilewick";
    std::filesystem::create_directories(folder);
    platform::Preferences prefs(folder);
    platform::StoredWindowPlace::Write(prefs, {40, 40, c.Width, c.Height, false});
    prefs.Flush();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_ExecToFirstPresent(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    const ScreenCase& c = Cases[state.range(0)];
    KeepWindowPlace(c);
    const std::vector<std::string> floor{TILEWICK_FLOOR_PATH, std::to_string(c.Width),
                                         std::to_string(c.Height)};
    const std::vector<std::string> gameCommand{TILEWICK_GAME_PATH};
    std::vector<double> floorTimes;
    std::vector<double> gameTimes;
    for (auto _ : state) {
        const double f = ExecToFirstPresent(floor);
        const double g = ExecToFirstPresent(gameCommand);
        if (f < 0 || g < 0) {
            state.SkipWithError("a program ended before its first present");
            return;
        }
        floorTimes.push_back(f);
        gameTimes.push_back(g);
        state.SetIterationTime(g);
    }
    const double floorMs = Median(floorTimes) * 1e3;
    const double gameMs = Median(gameTimes) * 1e3;
    state.counters["floorMs"] = floorMs;
    state.counters["gameMs"] = gameMs;
    state.counters["ratio"] = floorMs > 0 ? gameMs / floorMs : 0.0;
}

void Screens(benchmark::internal::Benchmark* b) {
    b->ArgName("screen")->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_FloorFrame)->Apply(Screens)->Iterations(600);
BENCHMARK(BM_IdleFrame)->Apply(Screens)->Iterations(600);
BENCHMARK(BM_DraggingFrame)->Apply(Screens)->Iterations(600);
BENCHMARK(BM_BusiestFrame)->Apply(Screens)->Iterations(BusyFrames * 6);
BENCHMARK(BM_ExecToFirstPresent)->Apply(Screens)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilewick::bench

BENCHMARK_MAIN();
