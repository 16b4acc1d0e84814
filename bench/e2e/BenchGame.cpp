/*
 * Drives a full game instance frame by frame for benchmarks and supplies the plays they measure.
 * The constructor sets the SDL environment, builds the app and boots the controller into it; after
 * that input is injected as mouse events and takes effect as frames are stepped. Drags are built
 * from Press, Move and Frame, and the free functions string them into an all-clear, a pick-up
 * during its effects and a return to the tray. Frame and TimedFrame draw off-screen with a
 * separate Capture, while in a window Step does the drawing itself. Costs are read as differences
 * between counters sampled around one frame.
 */
#include "bench/e2e/BenchGame.h"

#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/AllocationCount.h"
#include "bench/tools/AllClearSearch.h"
#include "game/Bootstrap.h"
#include "game/Drag.h"
#include "platform/InputEvent.h"
#include "platform/UiCanvas.h"
#include "platform/UiLabel.h"
#include "platform/desktop/DesktopStartup.h"
#include "tests/support/TempFolder.h"

namespace tilewick::bench {
namespace {

using platform::InputEvent;

// Off-screen: SDL's dummy drivers unless the caller names others. In a window: the display's own
// video driver (SDL's off-screen one without a display) and the dummy audio driver, unless named.
void ChooseDrivers(bool window) {
    const char* video = "dummy";
    if (window) video = std::getenv("DISPLAY") ? "x11" : "offscreen";
    // The final 0 keeps a value the caller has already exported, so these are defaults and not
    // overrides.
    setenv("SDL_VIDEODRIVER", video, 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

}  // namespace

const std::filesystem::path& DataFolder() {
    // Built once, on the first call. Temp is initialised before the constructor body runs, so
    // prefs can be created inside it, and every later call returns the same path.
    static const struct Folder {
        Folder() { std::filesystem::create_directories(Temp / "prefs"); }
        tilewick::testing::TempFolder Temp{"e2e-bench"};
    } folder;
    return folder.Temp.Path();
}

namespace {

int LabelRenders(const platform::UiNode& node) {
    const auto* label = dynamic_cast<const platform::UiLabel*>(&node);
    int count = label ? label->RenderCount() : 0;
    for (size_t i = 0; i < node.ChildCount(); ++i) count += LabelRenders(node.Child(i));
    return count;
}

const platform::UiLabel* FindScore(const platform::UiNode& node) {
    // The parent is checked as well as the name, so a node called Score elsewhere in the interface
    // does not match.
    if (node.Name() == "Score" && node.Parent() && node.Parent()->Name() == "Content")
        return dynamic_cast<const platform::UiLabel*>(&node);
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (const platform::UiLabel* found = FindScore(node.Child(i))) return found;
    return nullptr;
}

}  // namespace

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

namespace {

double SecondsOf(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

double ThreadSeconds() {
    return SecondsOf(CLOCK_THREAD_CPUTIME_ID);
}

double ProcessSeconds() {
    return SecondsOf(CLOCK_PROCESS_CPUTIME_ID);
}

BenchGame::BenchGame(std::optional<uint32_t> seed, BenchScreen screen) : _screen(screen) {
    // Must come before the App is built, because SDL reads these variables when it starts its
    // drivers.
    ChooseDrivers(screen.Window);
    platform::AppOptions options = platform::AppOptions::Headless(screen.Width, screen.Height, FrameTime);
    options.Offscreen = !screen.Window;
    options.Record = !screen.Window;
    options.Dpi = screen.Dpi;
    platform::DesktopServicesOptions services;
    services.PreferencesFolder = DataFolder() / "prefs";
    services.CacheFolder = DataFolder() / "cache";
    services.MakeAudioDevice = platform::SdlDefaultAudioDevice;
    _game = std::make_unique<platform::App>(platform::DesktopPlatform(services), options);
    _app = _game.get();
    _controller = &Bootstrap::Boot(*_app, seed);
}

BenchGame::~BenchGame() {
    // The raw pointers refer to what _game keeps alive, so they are cleared before it is
    // destroyed.
    _controller = nullptr;
    _app = nullptr;
    _game.reset();
}

void BenchGame::Frame() {
    const double start = _frameTimes ? ThreadSeconds() : 0.0;
    _app->Step();
    if (!_screen.Window) _app->Capture();
    // One entry per call, added after the frame, so the frame just run has index size - 1; the
    // cold-start game relies on this to mark its firsts.
    if (_frameTimes) _frameTimes->push_back(ThreadSeconds() - start);
}

std::pair<double, double> BenchGame::TimedFrame() {
    // Measures elapsed time on the steady clock, not CPU time as Frame does, and adds nothing to
    // the KeepFrameTimes list.
    const Clock::time_point start = Clock::now();
    _app->Step();
    const Clock::time_point stepped = Clock::now();
    if (!_screen.Window) _app->Capture();
    return {Seconds(stepped - start), Seconds(Clock::now() - stepped)};
}

void BenchGame::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

void BenchGame::Press(Vec2 p) {
    _app->Inject(InputEvent::Make(InputEvent::Kind::MouseDown, 0, p));
}
void BenchGame::Move(Vec2 p) {
    _app->Inject(InputEvent::Make(InputEvent::Kind::MouseMove, 0, p));
}
void BenchGame::Release(Vec2 p) {
    _app->Inject(InputEvent::Make(InputEvent::Kind::MouseUp, 0, p));
}
void BenchGame::Tap(Vec2 p) {
    Press(p);
    // A frame between the two events puts the press and the release in separate steps.
    Frame();
    Release(p);
    Frame();
}

Vec2 BenchGame::PointerFor(Vec2 from, Vec2 centre) const {
    return Drag::PointerFor(from, centre, Screen().DragLift);
}

Vec2 BenchGame::CentreAt(const core::Piece& piece, int32_t col, int32_t row) const {
    const float c = Screen().Cell;
    const Vec2 g = Screen().GridTopLeft;
    // Y grows upwards, so rows are subtracted from the grid's top edge. With 100-pixel cells, a
    // piece 2 wide and 3 high at column 3, row 0 is centred 400 right of the grid's top-left
    // corner and 150 below it.
    return {g.X + (static_cast<float>(col) + static_cast<float>(piece.Width()) / 2.0f) * c,
            g.Y - (static_cast<float>(row) + static_cast<float>(piece.Height()) / 2.0f) * c};
}

// The slot must hold a piece, since its size is needed to find the target.
Vec2 BenchGame::CarryTo(int32_t slot, int32_t col, int32_t row) {
    const Vec2 from = Screen().SlotCenter(slot);
    const Vec2 to = PointerFor(from, CentreAt(*Game().Hand()[static_cast<size_t>(slot)], col, row));
    Press(from);
    Frame();
    // Starts at 1 because the press already sits at the starting point. With six moves the pointer
    // advances by sixths and the last lands on the target, which is returned so that the caller
    // can release there.
    for (int i = 1; i <= DragMoves; ++i) {
        Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(DragMoves)));
        Frame();
    }
    return to;
}

void BenchGame::Play(int32_t slot, int32_t col, int32_t row) {
    Release(CarryTo(slot, col, row));
    // The release is handled in this frame, so the placement has happened by the time Play
    // returns.
    Frame();
}

int CountActive(const platform::SceneObject& root, std::string_view name) {
    // An inactive object hides its whole subtree from the count, even children that are active
    // themselves.
    if (!root.Active()) return 0;
    int count = root.Name() == name ? 1 : 0;
    for (size_t i = 0; i < root.ChildCount(); ++i) count += CountActive(root.Child(i), name);
    return count;
}

// Unlike CountActive, this also visits inactive objects, so a label being hidden between two
// readings does not lower the total.
int LabelRenders(const platform::SceneObject& root) {
    const auto* canvas = root.GetComponent<platform::UiCanvas>();
    int count = canvas ? LabelRenders(canvas->Root()) : 0;
    for (size_t i = 0; i < root.ChildCount(); ++i) count += LabelRenders(root.Child(i));
    return count;
}

bool PlayToAllClear(BenchGame& game, Burst& burst) {
    using tools::FindAllClear;
    using tools::Placement;
    // Each attempt either plays a found sequence or, when the search finds none, starts a new game
    // and searches again after it settles.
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
        // The last piece is released without a frame, leaving the commit to the timed frame below.
        // The baselines are taken after the drag so that its renders and allocations are left out.
        game.Release(game.CarryTo(last.Slot, last.Col, last.Row));
        const int rendersBefore = LabelRenders(game.Controller().Object());
        const long long allocationsBefore = allocations.load();
        const auto [step, draw] = game.TimedFrame();
        burst.CommitStepSeconds = step;
        burst.CommitSeconds = step + draw;
        // Read before the labels are walked again, so that walk cannot add to the figure.
        burst.CommitAllocations = allocations.load() - allocationsBefore;
        burst.CommitLabelRenders = LabelRenders(game.Controller().Object()) - rendersBefore;
        burst.Pops = CountActive(game.Controller().World(), "Pop");
        burst.Shards = CountActive(game.Controller().World(), "Shard");
        // The burst is filled in either way, but it describes an all-clear only when this holds.
        if (game.Game().AllClears() == clearsBefore + 1) return true;
    }
    return false;
}

std::pair<Vec2, Vec2> PickUpAfterBurst(BenchGame& game) {
    int32_t slot = 0;
    while (!game.Game().Hand()[static_cast<size_t>(slot)]) ++slot;
    const Layout& screen = game.Screen();
    const Vec2 from = screen.SlotCenter(slot);
    const Vec2 boardCentre = screen.GridTopLeft + Vec2{screen.GridSize / 2.0f, -screen.GridSize / 2.0f};
    // The two targets straddle the board's centre unevenly: with 100-pixel cells and the centre at
    // X = 500, they are 475 and 575.
    const Vec2 centre = boardCentre - Vec2{screen.Cell / 4.0f, 0.0f};
    game.Press(from);
    game.Frame();
    // The button stays down and the pointer has not left the slot yet; DropAndSettle ends the
    // drag.
    return {game.PointerFor(from, centre), game.PointerFor(from, centre + Vec2{screen.Cell, 0.0f})};
}

void DropAndSettle(BenchGame& game) {
    int32_t slot = game.Controller().DragSlot();
    // A negative slot means nothing is being dragged, and slot 0's centre then serves as the
    // release point.
    game.Release(game.Screen().SlotCenter(slot < 0 ? 0 : slot));
    game.Frames(SettleFrames);
}

const platform::UiLabel* ScoreLabel(const platform::SceneObject& root) {
    if (const auto* canvas = root.GetComponent<platform::UiCanvas>())
        if (const platform::UiLabel* found = FindScore(canvas->Root())) return found;
    for (size_t i = 0; i < root.ChildCount(); ++i)
        if (const platform::UiLabel* found = ScoreLabel(root.Child(i))) return found;
    return nullptr;
}

bool WarmUpOnAnAllClear(BenchGame& game) {
    game.Frames(60);
    Burst burst;
    if (!PlayToAllClear(game, burst)) return false;
    // The piece is picked up straight after the commit, with no settling frames between, so the
    // drag's first frame overlaps the effects as it does in the measured runs.
    PickUpAfterBurst(game);
    DropAndSettle(game);
    return true;
}

}  // namespace tilewick::bench
