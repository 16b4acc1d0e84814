#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "game/GameController.h"
#include "platform/App.h"
#include "platform/Mixer.h"
#include "platform/Services.h"
#include "platform/desktop/DesktopStartup.h"
#include "platform/testing/ScriptedPhone.h"
#include "tests/support/TempFolder.h"

namespace tilewick::testing {

// The whole game, controller and all, in an off-screen window stepped at a fixed 1/120 s, with the
// preferences in a temporary folder and a scripted phone behind the phone services (API level 30), so
// that haptic requests can be counted. Frames are stepped by hand; input is injected as the SDL host
// would deliver it.
class GameHarness : public ::testing::Test {
public:
    // Makes the controller in a new App.
    using Boot = std::function<GameController&(platform::App&)>;

protected:
    static constexpr float FrameTime = 1.0f / 120.0f;
    static constexpr int Width = 1080;
    static constexpr int Height = 2400;
    static constexpr float Dpi = 420.0f;

    void SetUp() override;
    void TearDown() override;

    // For the games started from now on: whether the services have a worker pool (the sounds render
    // there, else one a frame), and whether the start waits until the sounds are rendered.
    void SetWorkers(bool withWorkers) { _withWorkers = withWorkers; }
    void SetWaitForSounds(bool wait) { _waitForSounds = wait; }
    // For the games started off-screen from now on: the screen's size in pixels and its density.
    void SetScreen(int width, int height, float dpi) { _screen = {width, height, dpi}; }

    // Starts the game; the first game's seed is fixed so every run plays the same. `sdk` is the stand-in
    // phone's API level (below 30 the haptics use their legacy constants).
    void Start(uint32_t seed = 7, int32_t sdk = 30, float frameTime = FrameTime);
    // Starts with `game` as the first game, as it stands (a known position).
    void StartFrom(const core::GameState& game, int32_t sdk = 30);
    // Starts the game as the desktop runs it instead: a real window (of the dummy driver) of `width` x
    // `height` pixels, with the density and safe area the desktop host reports for it.
    void StartInWindow(int width, int height, uint32_t seed = 7);
    // Starts again in a new App on the same preferences (a new run of the game).
    void Restart(uint32_t seed = 7);

    void Frames(int count = 1);
    // Steps until `done` holds, at most `limit` frames; false if it never did.
    template <typename Done>
    bool StepUntil(Done done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames();
        }
        return done();
    }

    void MouseDown(platform::Vec2 p);
    void MouseMove(platform::Vec2 p);
    void MouseUp(platform::Vec2 p);
    void TouchDown(int id, platform::Vec2 p);
    void TouchMove(int id, platform::Vec2 p);
    void TouchUp(int id, platform::Vec2 p);
    void TouchCancel(int id, platform::Vec2 p);
    void Inject(const platform::InputEvent& event);
    // A press, then `moves` frames of pointer motion to `to`, then a release there.
    void Drag(platform::Vec2 from, platform::Vec2 to, int moves = 6);

    // Where to release a piece picked up at `from` so that its left and top edges lie on column `col`
    // and row `row` (fractions and cells off the board allowed; whole numbers snap exactly there).
    platform::Vec2 DropPointFor(int32_t slot, platform::Vec2 from, float col, float row) const;
    // Plays slot -> (col, row) with the mouse, from the slot's centre, and lets the frame run.
    void PlayMove(int32_t slot, int32_t col, int32_t row);

    // How many haptic pulses with the Android constant `constant` ran (after running the UI thread).
    int Haptics(int constant);
    // The names of the clips the sound player asked its voices to play since the last call, in voice
    // order (a voice asked twice shows once).
    std::vector<std::string> NewSounds();

    GameController& Controller() const { return *_controller; }
    const core::GameState& Game() const { return _controller->Game(); }
    const tilewick::Layout& Screen() const { return _controller->CurrentLayout(); }
    platform::App& App() const { return *_app; }
    platform::testing::ScriptedPhone& Phone() const { return *_phone; }
    const std::filesystem::path& PrefsFolder() const { return _prefs; }

private:
    platform::AppOptions OffscreenOptions(float frameTime) const;
    // A new App on the stand-in phone, with the controller `boot` makes.
    void Open(platform::AppOptions options, const Boot& boot, int32_t sdk);

    std::optional<TempFolder> _folder;
    std::filesystem::path _prefs;
    std::shared_ptr<platform::testing::ScriptedPhone> _phone;
    std::unique_ptr<platform::App> _app;
    GameController* _controller = nullptr;
    std::vector<platform::Mixer::Request> _seenRequests;
    bool _withWorkers = true;
    bool _waitForSounds = true;
    struct OffscreenScreen {
        int Width = GameHarness::Width;
        int Height = GameHarness::Height;
        float Dpi = GameHarness::Dpi;
    };
    OffscreenScreen _screen;
};

}  // namespace tilewick::testing
