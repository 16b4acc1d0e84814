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
#include "platform/sdl/DesktopStartup.h"

using tilewick::bench::allocations;

namespace tilewick {
namespace {

using Clock = std::chrono::steady_clock;
using platform::InputEvent;
using platform::Vec2;

constexpr int ScreenWidth = 1080;
constexpr int ScreenHeight = 2400;
constexpr float ScreenDpi = 420.0f;
constexpr float FrameTime = 1.0f / 120.0f;
constexpr uint32_t FirstSeed = 7;
// Frames of pointer motion between a press in a slot and the release over the board.
constexpr int DragMoves = 6;
// Frames after the all-clear's commit and pick-up during which every pop of the clear is still
// showing (a pop lasts Effects::PopTime), with a margin of two frames.
constexpr int BusyFrames = static_cast<int>(Effects::PopTime / FrameTime) - 3;
// Long enough for the burst's shards (0.9 s) and the board's flash to finish between two all-clears.
constexpr int SettleFrames = 130;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void UseDummyDriversUnlessSet() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// A folder of its own per process for the preferences and the cache, removed at exit.
const std::filesystem::path& DataFolder() {
    static const struct Folder {
        Folder()
            : Path(std::filesystem::temp_directory_path() /
                   ("tilewick-e2e-bench-" + std::to_string(getpid()))) {
            std::filesystem::create_directories(Path / "prefs");
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(Path, ignored);
        }
        std::filesystem::path Path;
    } folder;
    return folder.Path;
}

// The game as the desktop starts it, on an off-screen recording App stepped by hand.
class BenchGame {
public:
    explicit BenchGame(std::optional<uint32_t> seed) {
        UseDummyDriversUnlessSet();
        platform::AppOptions options = platform::AppOptions::Headless(ScreenWidth, ScreenHeight, FrameTime);
        options.Record = true;
        options.Dpi = ScreenDpi;
        platform::DesktopServicesOptions services;
        services.PreferencesFolder = DataFolder() / "prefs";
        services.CacheFolder = DataFolder() / "cache";
        services.MakeAudioDevice = platform::SdlDefaultAudioDevice;
        _game = std::make_unique<platform::DesktopApp>(options, services);
        _app = &_game->App();
        _controller = &Bootstrap::Boot(*_app, seed);
    }
    ~BenchGame() {
        _controller = nullptr;
        _app = nullptr;
        _game.reset();
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // One frame as a window would show it: the step, then the draw list built and recorded.
    void Frame() {
        _app->Step();
        _app->Capture();
    }
    // The same, timed: seconds in the step (input, game, animation) and in the drawing (scene
    // traversal, labels whose text changed rendered again, draw submission).
    std::pair<double, double> TimedFrame() {
        const Clock::time_point start = Clock::now();
        _app->Step();
        const Clock::time_point stepped = Clock::now();
        _app->Capture();
        return {Seconds(stepped - start), Seconds(Clock::now() - stepped)};
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    void Press(Vec2 p) { _app->Inject(InputEvent::Make(InputEvent::Kind::MouseDown, 0, p)); }
    void Move(Vec2 p) { _app->Inject(InputEvent::Make(InputEvent::Kind::MouseMove, 0, p)); }
    void Release(Vec2 p) { _app->Inject(InputEvent::Make(InputEvent::Kind::MouseUp, 0, p)); }
    void Tap(Vec2 p) {
        Press(p);
        Frame();
        Release(p);
        Frame();
    }

    // Where the pointer must be for the piece picked up at `from` to be held centred on `centre`:
    // the piece follows the pointer's travel times the drag gain, lifted above it.
    Vec2 PointerFor(Vec2 from, Vec2 centre) const {
        const Vec2 unlifted = centre - Vec2{0.0f, Screen().DragLift};
        return from + (unlifted - from) * (1.0f / GameController::DragSensitivity);
    }
    // The centre of a piece whose top-left cell sits on (col, row); row 0 is the top row.
    Vec2 CentreAt(const core::Piece& piece, int32_t col, int32_t row) const {
        const float c = Screen().Cell;
        const Vec2 g = Screen().GridTopLeft;
        return {g.X + (static_cast<float>(col) + static_cast<float>(piece.Width()) / 2.0f) * c,
                g.Y - (static_cast<float>(row) + static_cast<float>(piece.Height()) / 2.0f) * c};
    }

    // Picks the slot's piece up and carries it over (col, row); the release is left to the caller.
    Vec2 CarryTo(int32_t slot, int32_t col, int32_t row) {
        const Vec2 from = Screen().SlotCenter(slot);
        const Vec2 to = PointerFor(from, CentreAt(*Game().Hand()[static_cast<size_t>(slot)], col, row));
        Press(from);
        Frame();
        for (int i = 1; i <= DragMoves; ++i) {
            Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(DragMoves)));
            Frame();
        }
        return to;
    }
    void Play(int32_t slot, int32_t col, int32_t row) {
        Release(CarryTo(slot, col, row));
        Frame();
    }

    GameController& Controller() const { return *_controller; }
    const core::GameState& Game() const { return _controller->Game(); }
    const Layout& Screen() const { return _controller->CurrentLayout(); }

private:
    std::unique_ptr<platform::DesktopApp> _game;
    platform::App* _app = nullptr;
    GameController* _controller = nullptr;
};

// Active objects named `name` under `root`, at any depth (the effects' pooled pops and shards).
int CountActive(const platform::SceneObject& root, std::string_view name) {
    if (!root.Active()) return 0;
    int count = root.Name() == name ? 1 : 0;
    for (size_t i = 0; i < root.ChildCount(); ++i) count += CountActive(root.Child(i), name);
    return count;
}

// How many times the labels of the interface under `node` have rendered their text (each time a
// label's text changes it is rendered again into a new texture).
int LabelRenders(const platform::UiNode& node) {
    const auto* label = dynamic_cast<const platform::UiLabel*>(&node);
    int count = label ? label->RenderCount() : 0;
    for (size_t i = 0; i < node.ChildCount(); ++i) count += LabelRenders(node.Child(i));
    return count;
}
int LabelRenders(const platform::SceneObject& root) {
    const auto* canvas = root.GetComponent<platform::UiCanvas>();
    int count = canvas ? LabelRenders(canvas->Root()) : 0;
    for (size_t i = 0; i < root.ChildCount(); ++i) count += LabelRenders(root.Child(i));
    return count;
}

// ---------------------------------------------------------------------------------------------------
using tools::Cost;
using tools::FindAllClear;
using tools::Placement;

// What one all-clear looked like.
struct Burst {
    double CommitSeconds = 0;
    double CommitStepSeconds = 0;
    long long CommitAllocations = 0;
    int CommitLabelRenders = 0;
    int Pops = 0;
    int Shards = 0;
};

// Plays the game up to an all-clear and times the frame that commits it. Starts a new game through
// "NEW GAME" when none is found. False when no all-clear came within a few games.
bool PlayToAllClear(BenchGame& game, Burst& burst) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::optional<std::vector<Placement>> moves = FindAllClear(game.Game());
        if (!moves) {
            game.Tap(game.Controller().HudView().NewGameRect().Center());
            game.Frames(SettleFrames);
            continue;
        }
        for (size_t i = 0; i + 1 < moves->size(); ++i)
            game.Play((*moves)[i].Slot, (*moves)[i].Col, (*moves)[i].Row);
        const Placement last = moves->back();
        const int32_t clearsBefore = game.Game().AllClears();
        game.Release(game.CarryTo(last.Slot, last.Col, last.Row));
        const int rendersBefore = LabelRenders(game.Controller().Object());
        const long long allocationsBefore = allocations.load();
        const auto [step, draw] = game.TimedFrame();
        burst.CommitStepSeconds = step;
        burst.CommitSeconds = step + draw;
        burst.CommitAllocations = allocations.load() - allocationsBefore;
        burst.CommitLabelRenders = LabelRenders(game.Controller().Object()) - rendersBefore;
        burst.Pops = CountActive(game.Controller().World(), "Pop");
        burst.Shards = CountActive(game.Controller().World(), "Shard");
        if (game.Game().AllClears() == clearsBefore + 1) return true;
    }
    return false;
}

// Picks up a piece right after the all-clear; returns the two pointer positions whose ghosts sit a
// column apart near the board's centre, for dragging to and fro.
std::pair<Vec2, Vec2> PickUpAfterBurst(BenchGame& game) {
    int32_t slot = 0;
    while (!game.Game().Hand()[static_cast<size_t>(slot)]) ++slot;
    const Layout& screen = game.Screen();
    const Vec2 from = screen.SlotCenter(slot);
    const Vec2 boardCentre = screen.GridTopLeft + Vec2{screen.GridSize / 2.0f, -screen.GridSize / 2.0f};
    const Vec2 centre = boardCentre - Vec2{screen.Cell / 4.0f, 0.0f};
    game.Press(from);
    game.Frame();
    return {game.PointerFor(from, centre), game.PointerFor(from, centre + Vec2{screen.Cell, 0.0f})};
}

// Lets go of the dragged piece away from the board (a quiet return) and lets everything settle.
void DropAndSettle(BenchGame& game) {
    int32_t slot = game.Controller().DragSlot();
    game.Release(game.Screen().SlotCenter(slot < 0 ? 0 : slot));
    game.Frames(SettleFrames);
}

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
    game.Frames(60);
    Burst burst;
    // The first all-clear grows the pools, and the popup's and the score's labels render once.
    if (!PlayToAllClear(game, burst)) {
        state.SkipWithError("no all-clear found");
        return;
    }
    PickUpAfterBurst(game);
    DropAndSettle(game);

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
