#include "game/MoveFeedback.h"

namespace tilewick {

MoveFeedback::MoveFeedback(Sfx& sfx, Effects& effects, BoardVisual& board, Hud& hud,
                           platform::SceneObject& world, const Layout& layout)
    : _sfx(sfx), _effects(effects), _board(board), _hud(hud), _layout(layout), _shake(world) {}

void MoveFeedback::PickedUp() {
    _haptics.PickUp();
    _sfx.PickUp();
}

void MoveFeedback::Rejected() {
    _haptics.Invalid();
    _sfx.Invalid();
}

void MoveFeedback::Placed(const core::MoveResult& move) {
    const int32_t lines = move.Clears->Lines();
    if (lines == 0) {
        _haptics.Drop();
        _sfx.Place(move.Piece.Size());
        return;
    }
    _effects.PlayClear(move);
    _sfx.Clear(lines, move.Combo, move.AllClear);
    if (move.AllClear) {
        _effects.PlayAllClear();
        _board.Flash(AllClearFlash);
        Shake(AllClearShakeDp);
    } else if (lines >= 2) {
        Shake(ShakePerLineDp * static_cast<float>(lines) + ShakeBaseDp);
    }
    _hud.ShowMove(move);
    if (lines >= BigClearLines || move.AllClear) {
        _haptics.BigClear();
    } else {
        _haptics.Clear();
    }
}

void MoveFeedback::TraySpawned() {
    _sfx.Spawn();
}

void MoveFeedback::GameOver() {
    _haptics.GameOver();
    _sfx.GameOver();
}

void MoveFeedback::StepShake(float dt) {
    _shake.Step(dt);
}

void MoveFeedback::Shake(float strengthDp) {
    _shake.Start(strengthDp * _layout.Dp);
}

}  // namespace tilewick
