#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/GameState.h"
#include "game/Art.h"
#include "game/BoardVisual.h"
#include "game/Effects.h"
#include "game/Hud.h"
#include "game/Layout.h"
#include "game/PieceVisual.h"
#include "game/Sfx.h"
#include "game/Stats.h"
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
    static constexpr float PickupTime = 0.055f;
    static constexpr float ReturnTime = 0.11f;
    static constexpr float DragSensitivity = 1.4f;
    static constexpr float SpawnTime = 0.24f;
    static constexpr float SpawnStagger = 0.05f;
    static constexpr float EdgeTolerance = 1.0f;
    static constexpr int32_t SortTray = 4;
    static constexpr int32_t SortDragging = 20;
    static constexpr int32_t MouseFinger = -2;
    static constexpr int32_t NoFinger = -1;
    static constexpr float ShakeDuration = 0.2f;
    static constexpr float MaxFrameTime = 0.05f;

    enum class Motion { Resting = 0, Spawning = 1, Dragging = 2, Returning = 3 };

    // `firstSeed` fixes the seed of the first game (the developer tool's screenshots); later games and
    // the first without it take a fresh seed.
    explicit GameController(platform::App& app, std::optional<uint32_t> firstSeed = std::nullopt);
    ~GameController() override;

    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
    void OnDestroy() override;
    void OnPause(bool paused) override;
    void OnFocus(bool focused) override;

    // What tests and tools look at.
    const core::GameState& Game() const { return *_game; }
    const Hud& HudView() const { return *_hud; }
    const Stats& CurrentStats() const { return _stats; }
    const Layout& CurrentLayout() const { return _layout; }
    int32_t DragSlot() const { return _dragSlot; }
    Motion SlotMotion(int32_t slot) const { return _motion[static_cast<size_t>(slot)]; }
    const PieceVisual* TrayPiece(int32_t slot) const { return _tray[static_cast<size_t>(slot)].get(); }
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
    void Shake(float strengthDp);
    void StepShake(float dt);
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
    void PlayMoveFeedback(const core::MoveResult& move);
    void ToggleSound();

    platform::App& _app;
    std::optional<uint32_t> _firstSeed;
    platform::RoutineHost _routines;

    platform::Camera* _camera = nullptr;
    platform::SceneObject* _world = nullptr;
    std::unique_ptr<Sfx> _sfx;
    std::unique_ptr<Updater> _updater;
    int32_t _shownUpdateState = -1;
    int32_t _shownUpdatePercent = -1;
    platform::Vec2 _fingerStart;
    float _shakeTime = 0;
    float _shakeStrength = 0;
    float _fpsClock = 0;
    int32_t _fpsFrames = 0;
    Layout _layout;
    bool _hasLayout = false;
    Art _art;
    std::unique_ptr<BoardVisual> _board;
    std::unique_ptr<Effects> _effects;
    std::unique_ptr<Hud> _hud;
    std::unique_ptr<core::GameState> _game;
    Stats _stats;
    std::array<std::unique_ptr<PieceVisual>, 3> _tray;
    std::array<Motion, 3> _motion{};
    std::array<float, 3> _motionTime{};
    std::array<platform::Vec2, 3> _from{};
    std::array<float, 3> _fromScale{};
    int32_t _dragSlot = -1;
    int32_t _dragFinger = NoFinger;
    platform::Vec2 _pointer;
    bool _hasHover = false;
    bool _hoverNearBoard = false;
    bool _hoverValid = false;
    int32_t _hoverCol = -1;
    int32_t _hoverRow = -1;
};

}  // namespace tilewick
