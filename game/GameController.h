#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/GameState.h"
#include "game/Art.h"
#include "game/BoardVisual.h"
#include "game/Drag.h"
#include "game/Effects.h"
#include "game/FpsCounter.h"
#include "game/Hud.h"
#include "game/Layout.h"
#include "game/MoveFeedback.h"
#include "game/PieceVisual.h"
#include "game/Sfx.h"
#include "game/Stats.h"
#include "game/TraySlot.h"
#include "game/UpdateState.h"
#include "game/Updater.h"
#include "platform/Behaviour.h"
#include "platform/RoutineHost.h"
#include "platform/Vec2.h"

namespace tilewick::platform {
class App;
class Camera;
class SceneObject;
}  // namespace tilewick::platform

namespace tilewick {

// The game's driver: owns the camera, the world layer, the sprite set, the board, the effects, the HUD,
// the sound player, the updater, the statistics, the tray and the game in progress, and runs the fixed
// per-frame order. The only object the engine calls. Main thread only.
class GameController : public platform::Behaviour {
public:
    // The drag's tuning (Drag) and the tray's motions (TraySlot), under the controller's names.
    static constexpr float DragSensitivity = Drag::DragSensitivity;
    static constexpr int32_t MouseFinger = Drag::MouseFinger;
    static constexpr int32_t NoFinger = Drag::NoFinger;
    static constexpr float MaxFrameTime = 0.05f;

    using Motion = TraySlot::Motion;

    // `firstSeed` fixes the seed of the first game (the developer tool's screenshots); later games and
    // the first without it take a fresh seed.
    explicit GameController(platform::App& app, std::optional<uint32_t> firstSeed = std::nullopt);
    // Starts with `firstGame` as it stands instead (tests that begin at a known position); later games
    // take a fresh seed.
    GameController(platform::App& app, core::GameState firstGame);
    ~GameController() override;

    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
    void OnDestroy() override;
    void OnPause(bool paused) override;
    void OnFocus(bool focused) override;
    // The back key during a drag sends the piece back quietly, as a drop away from the board does.
    bool OnBack() override;
    // Every frame while anything moves or is under way (an animation, a routine, sounds being made,
    // the frame counter shown); Never once all is still, until input arrives.
    platform::Wake NextWake() const override;

    // What tests and tools look at.
    const core::GameState& Game() const { return *_game; }
    const Hud& HudView() const { return *_hud; }
    // Once created (after OnCreate); the page reports its state to its tests.
    const Updater& UpdaterView() const { return *_updater; }
    const Stats& CurrentStats() const { return _stats; }
    const Layout& CurrentLayout() const { return _layout; }
    int32_t DragSlot() const { return _drag.Slot(); }
    Motion SlotMotion(int32_t slot) const { return _tray[static_cast<size_t>(slot)].CurrentMotion(); }
    const PieceVisual* TrayPiece(int32_t slot) const { return _tray[static_cast<size_t>(slot)].Piece(); }
    platform::SceneObject& World() const { return *_world; }
    Sfx& Sound() { return *_sfx; }

private:
    // Start-up and frame loop.
    void CreateCamera();
    void ApplyLayout(bool force);
    void NewGame();
    void BuildTray(bool animate);
    void RefreshHud(bool pulse);
    void ShowGameOver(bool record);
    void ShowUpdateState();
    void StepFps(float realDt);

    // Input and dragging.
    void ReadInput();
    void PointerDown(platform::Vec2 position, int32_t finger);
    void PointerMove(platform::Vec2 position);
    void PointerUp(platform::Vec2 position, bool cancelled);
    void BeginDrag(int32_t slot, platform::Vec2 position, int32_t finger);
    platform::Vec2 DragTarget() const;
    void UpdateHover();
    void Commit();
    void ReturnToTray(bool rejected);
    void CancelDrag();
    void EndDrag();
    void StepTray(float dt);
    void ToggleSound();

    platform::App& _app;
    std::optional<uint32_t> _firstSeed;
    std::optional<core::GameState> _firstGame;
    platform::RoutineHost _routines;

    platform::Camera* _camera = nullptr;
    platform::SceneObject* _world = nullptr;
    std::unique_ptr<Sfx> _sfx;
    std::unique_ptr<Updater> _updater;
    int32_t _shownUpdateState = -1;
    int32_t _shownUpdatePercent = -1;
    FpsCounter _fps;
    Layout _layout;
    bool _hasLayout = false;
    Art _art;
    std::unique_ptr<BoardVisual> _board;
    std::unique_ptr<Effects> _effects;
    std::unique_ptr<Hud> _hud;
    std::unique_ptr<core::GameState> _game;
    Stats _stats;
    std::unique_ptr<MoveFeedback> _feedback;
    std::array<TraySlot, 3> _tray;
    Drag _drag;
};

}  // namespace tilewick
