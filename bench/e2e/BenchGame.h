#pragma once

// The whole game as the desktop starts it (desktop services, SDL's dummy audio device unless
// SDL_AUDIODRIVER says otherwise), stepped by hand at a fixed 1/120 s and played through injected mouse
// input only; and the plays the game benchmarks share (an all-clear, a drag over the board after it).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/GameState.h"
#include "game/Effects.h"
#include "game/GameController.h"
#include "platform/App.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"
#include "platform/UiLabel.h"
#include "platform/Vec2.h"

namespace tilewick::platform {
class App;
}

namespace tilewick::bench {

using Clock = std::chrono::steady_clock;
using platform::Vec2;

constexpr float FrameTime = 1.0f / 120.0f;
constexpr uint32_t FirstSeed = 7;
// Frames of pointer motion between a press in a slot and the release over the board.
constexpr int DragMoves = 6;
// Frames after the all-clear's commit and pick-up during which every pop of the clear is still
// showing (a pop lasts Effects::PopTime), with a margin of two frames.
constexpr int BusyFrames = static_cast<int>(Effects::PopTime / FrameTime) - 3;
// Long enough for the burst's shards (0.9 s) and the board's flash to finish between two all-clears.
constexpr int SettleFrames = 130;

double Seconds(Clock::duration d);
// The CPU time the calling thread has used (CLOCK_THREAD_CPUTIME_ID), in seconds.
double ThreadSeconds();
// The CPU time every thread of the process has used, in seconds: the GL driver rasterises on threads
// of its own.
double ProcessSeconds();

// Where the game runs: its screen in pixels and density, and whether in a real window (drawn and
// presented by the SDL renderer each frame whose picture changed) or off-screen on the recording
// backend (each frame's draw list built and kept).
struct BenchScreen {
    int Width = 1080;
    int Height = 2400;
    float Dpi = 420.0f;
    bool Window = false;
};

class BenchGame {
public:
    explicit BenchGame(std::optional<uint32_t> seed, BenchScreen screen = {});
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // One frame as a window would show it: in a window the step (which draws and presents); off-screen
    // the step, then the draw list built and recorded.
    void Frame();
    // The same, timed: seconds in the step (input, game, animation, and in a window the drawing) and
    // in the drawing off-screen (scene traversal, labels laid out again, draw submission).
    std::pair<double, double> TimedFrame();
    void Frames(int count);
    // From now on every frame's main-thread CPU time (ThreadSeconds) is appended to `times`; null
    // stops it.
    void KeepFrameTimes(std::vector<double>* times) { _frameTimes = times; }

    void Press(Vec2 p);
    void Move(Vec2 p);
    void Release(Vec2 p);
    void Tap(Vec2 p);

    // Where the pointer must be for the piece picked up at `from` to be held centred on `centre`: the
    // game's own inverse of the drag (Drag::PointerFor) on this screen's lift.
    Vec2 PointerFor(Vec2 from, Vec2 centre) const;
    // The centre of a piece whose top-left cell sits on (col, row); row 0 is the top row.
    Vec2 CentreAt(const core::Piece& piece, int32_t col, int32_t row) const;
    // Picks the slot's piece up and carries it over (col, row); the release is left to the caller.
    Vec2 CarryTo(int32_t slot, int32_t col, int32_t row);
    void Play(int32_t slot, int32_t col, int32_t row);

    platform::App& App() const { return *_app; }
    GameController& Controller() const { return *_controller; }
    const core::GameState& Game() const { return _controller->Game(); }
    const Layout& Screen() const { return _controller->CurrentLayout(); }

private:
    BenchScreen _screen;
    std::unique_ptr<platform::App> _game;
    platform::App* _app = nullptr;
    GameController* _controller = nullptr;
    std::vector<double>* _frameTimes = nullptr;
};

// Active objects named `name` under `root`, at any depth (the effects' pooled pops and shards).
int CountActive(const platform::SceneObject& root, std::string_view name);
// How many times the labels of the interface under `root` have laid their text out (each time a
// label's text changes).
int LabelRenders(const platform::SceneObject& root);
// The header's score label (Hud/Content/Score) under `root`; null when there is none.
const platform::UiLabel* ScoreLabel(const platform::SceneObject& root);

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
bool PlayToAllClear(BenchGame& game, Burst& burst);
// Picks up a piece right after the all-clear; returns the two pointer positions whose ghosts sit a
// column apart near the board's centre, for dragging to and fro.
std::pair<Vec2, Vec2> PickUpAfterBurst(BenchGame& game);
// Lets go of the dragged piece away from the board (a quiet return) and lets everything settle.
void DropAndSettle(BenchGame& game);
// From the opening, one all-clear played out, a piece picked up after it and let go: the effects'
// pools have grown and the popup's and the score's glyphs are drawn. False when no all-clear came.
bool WarmUpOnAnAllClear(BenchGame& game);

// A folder of this process's own in the temporary folder, removed at exit.
const std::filesystem::path& DataFolder();

}  // namespace tilewick::bench
