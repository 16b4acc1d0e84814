#pragma once

#include "core/MoveResult.h"
#include "game/BoardVisual.h"
#include "game/Effects.h"
#include "game/Haptics.h"
#include "game/Hud.h"
#include "game/Layout.h"
#include "game/ScreenShake.h"
#include "game/Sfx.h"

namespace tilewick {

// Everything the player sees, hears and feels because of a move, beyond the board and the score: the
// sounds, the haptic pulses, the clear effects, the board's flash, the screen shake and the move popup.
// Holds references to the controller's parts, which outlive it; layout is the controller's current one
// (read at each shake). Main thread only.
class MoveFeedback {
public:
    // Shake strengths in dp: an all-clear, and per line and on top for two lines or more.
    static constexpr float AllClearShakeDp = 9.0f;
    static constexpr float ShakePerLineDp = 1.5f;
    static constexpr float ShakeBaseDp = 2.0f;
    // Strength of the board's flash on an all-clear.
    static constexpr float AllClearFlash = 0.9f;
    // From this many lines a clear uses the big haptic.
    static constexpr int32_t BigClearLines = 3;

    MoveFeedback(Sfx& sfx, Effects& effects, BoardVisual& board, Hud& hud, platform::SceneObject& world,
                 const Layout& layout);

    // A piece is picked up from the tray.
    void PickedUp();
    // A piece is dropped on or near the board where it cannot go, or the game refused the placement.
    void Rejected();
    // The game placed a piece: a quiet drop, or the clear with its effects, shake and popup.
    void Placed(const core::MoveResult& move);
    // A new tray has started to spawn.
    void TraySpawned();
    // The game has just ended on a move.
    void GameOver();

    // Advances the screen shake by dt seconds.
    void StepShake(float dt);
    bool Shaking() const { return _shake.Running(); }

private:
    void Shake(float strengthDp);

    Sfx& _sfx;
    Effects& _effects;
    BoardVisual& _board;
    Hud& _hud;
    const Layout& _layout;
    ScreenShake _shake;
    // Off for the rest of the game's run once the phone fails a pulse.
    Haptics _haptics;
};

}  // namespace tilewick
