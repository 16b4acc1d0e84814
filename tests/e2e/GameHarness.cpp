#include "tests/e2e/GameHarness.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "game/Bootstrap.h"
#include "game/Drag.h"
#include "game/Sfx.h"
#include "platform/desktop/net/UseNetwork.h"
#include "tests/support/WaitUntil.h"

namespace tilewick::testing {

using platform::InputEvent;
using Kind = platform::InputEvent::Kind;

void GameHarness::SetUp() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    _folder.emplace("e2e");
    _prefs = *_folder / "prefs";
    std::filesystem::create_directories(_prefs);
}

void GameHarness::TearDown() {
    _controller = nullptr;
    _app.reset();
    _phone.reset();
    _folder.reset();
}

namespace {

GameHarness::Boot BootWithSeed(uint32_t seed) {
    return [seed](platform::App& app) -> GameController& { return Bootstrap::Boot(app, seed); };
}

}  // namespace

platform::AppOptions GameHarness::OffscreenOptions(float frameTime) const {
    platform::AppOptions options = platform::AppOptions::Headless(_screen.Width, _screen.Height, frameTime);
    options.Record = true;
    options.Dpi = _screen.Dpi;
    return options;
}

void GameHarness::Start(uint32_t seed, int32_t sdk, float frameTime) {
    Open(OffscreenOptions(frameTime), BootWithSeed(seed), sdk);
}

void GameHarness::StartFrom(const core::GameState& game, int32_t sdk) {
    Open(
        OffscreenOptions(FrameTime),
        [&game](platform::App& app) -> GameController& { return Bootstrap::Boot(app, game); }, sdk);
}

void GameHarness::StartInWindow(int width, int height, uint32_t seed) {
    platform::AppOptions options;
    options.Record = true;
    options.Width = width;
    options.Height = height;
    options.FixedDeltaTime = FrameTime;
    Open(std::move(options), BootWithSeed(seed), 30);
    // The dummy driver's display is 1024 x 768 and a window opens no larger than that: resized to the
    // case's size afterwards, as a user drags a window larger than the screen.
    Inject(platform::InputEvent::MakeResize(width, height));
    Frames();
}

void GameHarness::Open(platform::AppOptions options, const Boot& boot, int32_t sdk) {
    platform::DesktopServicesOptions services;
    services.PreferencesFolder = _prefs;
    services.CacheFolder = *_folder / "cache";
    _app = std::make_unique<platform::App>(platform::DesktopPlatform(services), std::move(options));
    platform::Services& set = platform::Services::Current();
    // A platform without threads: the pool's work runs on the main thread.
    if (!_withWorkers)
        set.Workers = std::make_unique<platform::WorkerPool>(platform::WorkerPool::Mode::MainThread);
    platform::net::UseNetwork(set);
    _phone = std::make_shared<platform::testing::ScriptedPhone>(sdk);
    set.Phone = platform::testing::ScriptedPhone::Serve(_phone);
    _controller = &boot(*_app);
    // The sounds render on the worker pool from the second Tick on; the tests' frames run far faster
    // than real ones, so they start once the sounds are there, with what the boot asked for started.
    // The player is ticked by hand here so that the tests' own frames stay the first the game runs.
    if (_waitForSounds && _withWorkers) {
        const bool rendered = WaitUntil([this] { return _controller->Sound().Rendered(); },
                                        [this] {
                                            _controller->Sound().Tick();
                                            std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                        });
        ASSERT_TRUE(rendered) << "the sounds were not rendered on the worker pool within "
                              << WaitLimit.count() << " s";
        _controller->Sound().Tick();
    }
    _seenRequests.clear();
    NewSounds();
}

void GameHarness::Restart(uint32_t seed) {
    _controller = nullptr;
    _app.reset();
    _phone.reset();
    Start(seed);
}

void GameHarness::Frames(int count) {
    for (int i = 0; i < count; ++i) _app->Step();
}

void GameHarness::Inject(const InputEvent& event) {
    _app->Inject(event);
}
void GameHarness::MouseDown(platform::Vec2 p) {
    Inject(InputEvent::Make(Kind::MouseDown, 0, p));
}
void GameHarness::MouseMove(platform::Vec2 p) {
    Inject(InputEvent::Make(Kind::MouseMove, 0, p));
}
void GameHarness::MouseUp(platform::Vec2 p) {
    Inject(InputEvent::Make(Kind::MouseUp, 0, p));
}
void GameHarness::TouchDown(int id, platform::Vec2 p) {
    Inject(InputEvent::Make(Kind::TouchDown, id, p));
}
void GameHarness::TouchMove(int id, platform::Vec2 p) {
    Inject(InputEvent::Make(Kind::TouchMove, id, p));
}
void GameHarness::TouchUp(int id, platform::Vec2 p) {
    Inject(InputEvent::Make(Kind::TouchUp, id, p));
}
void GameHarness::TouchCancel(int id, platform::Vec2 p) {
    Inject(InputEvent::Make(Kind::TouchCancel, id, p));
}

void GameHarness::Drag(platform::Vec2 from, platform::Vec2 to, int moves) {
    MouseDown(from);
    Frames();
    for (int i = 1; i <= moves; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(moves);
        MouseMove(from + (to - from) * f);
        Frames();
    }
    MouseUp(to);
    Frames();
}

platform::Vec2 GameHarness::DropPointFor(int32_t slot, platform::Vec2 from, float col, float row) const {
    const core::Piece& piece = *Game().Hand()[static_cast<size_t>(slot)];
    const tilewick::Layout& l = Screen();
    const float c = l.Cell;
    // The centre the piece must reach for its left and top edges to sit on the cell's.
    const platform::Vec2 target{l.GridTopLeft.X + col * c + c * static_cast<float>(piece.Width()) / 2.0f,
                                l.GridTopLeft.Y - row * c - c * static_cast<float>(piece.Height()) / 2.0f};
    return tilewick::Drag::PointerFor(from, target, l.DragLift);
}

void GameHarness::PlayMove(int32_t slot, int32_t col, int32_t row) {
    const platform::Vec2 from = Screen().SlotCenter(slot);
    Drag(from, DropPointFor(slot, from, static_cast<float>(col), static_cast<float>(row)));
}

int GameHarness::Haptics(int constant) {
    _phone->RunUiThread();
    return static_cast<int>(std::count(_phone->Pulses().begin(), _phone->Pulses().end(), constant));
}

std::vector<std::string> GameHarness::NewSounds() {
    const platform::Mixer& mixer = platform::Services::Current().Audio->GetMixer();
    _seenRequests.resize(Sfx::Voices);
    std::vector<std::string> names;
    for (int voice = 0; voice < Sfx::Voices; ++voice) {
        const platform::Mixer::Request& now = mixer.LastRequest(voice);
        platform::Mixer::Request& seen = _seenRequests[static_cast<size_t>(voice)];
        const bool changed = now.Clip != seen.Clip || now.Pitch != seen.Pitch || now.Volume != seen.Volume ||
                             now.StartFrame != seen.StartFrame;
        if (changed && now.Clip) names.push_back(now.Clip->Name());
        seen = now;
    }
    return names;
}

}  // namespace tilewick::testing
