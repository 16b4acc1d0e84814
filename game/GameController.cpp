#include "game/GameController.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "core/BoardRules.h"
#include "core/Rng.h"
#include "game/Ease.h"
#include "game/Haptics.h"
#include "game/Palette.h"
#include "game/StatsStore.h"
#include "platform/App.h"
#include "platform/Camera.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"

namespace tilewick {
namespace {

constexpr float CameraDepth = -10.0f;
constexpr float CameraNear = 0.1f;
constexpr float CameraFar = 100.0f;
constexpr float FpsInterval = 0.5f;
constexpr float AllClearFlash = 0.9f;
constexpr float AllClearShakeDp = 9.0f;
constexpr float ShakePerLineDp = 1.5f;
constexpr float ShakeBaseDp = 2.0f;
constexpr int32_t BigClearLines = 3;

// Stored counters come from a file anyone can edit: a count at the top stays there instead of
// overflowing.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

GameController::GameController(platform::App& app, std::optional<uint32_t> firstSeed)
    : _app(app), _firstSeed(firstSeed) {}

GameController::~GameController() = default;

// ---------------------------------------------------------------------------------------------------
// Start-up and frame loop

void GameController::OnCreate() {
    // 1. Touches and the mouse are read separately: the engine makes up neither from the other.
    // 2-4. Camera, world layer, board and effects.
    CreateCamera();
    _world = &Object().CreateChild("World");
    _board = std::make_unique<BoardVisual>(*_world);
    _effects = std::make_unique<Effects>(*_world);
    // 5-8. HUD, sound player, statistics, updater.
    _hud = std::make_unique<Hud>(Object());
    _sfx = std::make_unique<Sfx>();
    _sfx->SetEnabled(StatsStore::SoundOn());
    _stats = StatsStore::Load();
    _updater = std::make_unique<Updater>(_routines);
    // 9-11. First layout, first game, a release check at once.
    ApplyLayout(true);
    NewGame();
    _updater->CheckIfDue(true);
}

void GameController::OnDestroy() {
    _art.Release();
}

void GameController::OnPause(bool paused) {
    if (paused) CancelDrag();
}

void GameController::OnFocus(bool focused) {
    if (focused) {
        _updater->OnResume();
    } else {
        CancelDrag();
    }
}

void GameController::OnUpdate(float deltaTime) {
    platform::Services::Current().BeginFrame();
    const float realDt = deltaTime;
    ApplyLayout(false);
    ReadInput();
    const float dt = std::min(realDt, MaxFrameTime);
    StepTray(dt);
    _board->Tick(dt);
    _effects->Tick(dt);
    StepShake(dt);
    StepFps(realDt);
    _routines.Step();
    _updater->Tick(dt);
    ShowUpdateState();
    _hud->Tick(dt);
}

void GameController::CreateCamera() {
    platform::SceneObject& object = Object().Scene().CreateObject("Camera");
    _camera = &object.AddComponent<platform::Camera>();
    _camera->SetBackgroundColor(Palette::Bg);
    _camera->SetClipPlanes(CameraNear, CameraFar);
}

void GameController::ApplyLayout(bool force) {
    const platform::Display& display = _app.Display();
    const platform::Rect safe = display.SafeArea();
    if (!force && _hasLayout && _layout.Matches(display.Width(), display.Height(), safe)) return;

    _layout = Layout::Compute(display.Width(), display.Height(), safe, display.Dpi());
    _hasLayout = true;
    const auto width = static_cast<float>(display.Width());
    const auto height = static_cast<float>(display.Height());
    _camera->SetOrthographicSize(height / 2.0f);
    _camera->Object().SetLocalPosition({width / 2.0f, height / 2.0f, CameraDepth});

    CancelDrag();

    _art.Build(_layout.BlockPx, _layout.BlockRadiusPx);
    _board->Apply(_art, _layout);
    _effects->Apply(_art, _layout);
    _hud->Apply(_layout, _art);
    _shownUpdateState = -1;

    if (_game) {
        _board->Sync(_game->Board());
        BuildTray(false);
        RefreshHud(false);
        if (_game->IsOver()) ShowGameOver(false);
    }
}

void GameController::NewGame() {
    CancelDrag();
    const uint32_t seed = _firstSeed ? *_firstSeed : core::Rng::RandomSeed();
    _firstSeed.reset();
    _game = std::make_unique<core::GameState>(seed, Palette::Size());
    _effects->Reset();
    _board->Sync(_game->Board());
    _hud->HideGameOver();
    BuildTray(true);
    RefreshHud(false);
    _board->PlayIntro();
    _sfx->Spawn();
}

void GameController::BuildTray(bool animate) {
    for (size_t s = 0; s < _tray.size(); ++s) {
        if (_tray[s]) {
            _tray[s]->Destroy();
            _tray[s].reset();
        }
        const std::optional<core::Piece>& piece = _game->Hand()[s];
        if (!piece) continue;
        const auto slot = static_cast<int32_t>(s);
        _tray[s] = std::make_unique<PieceVisual>(*piece, _art, _layout.Cell, Object());
        _tray[s]->SetPosition(_layout.SlotCenter(slot));
        _tray[s]->SetSorting(SortTray);
        if (animate) {
            _tray[s]->SetScale(0.0f);
            _motion[s] = Motion::Spawning;
            _motionTime[s] = -static_cast<float>(slot) * SpawnStagger;
        } else {
            _tray[s]->SetScale(Layout::TrayScale);
            _motion[s] = Motion::Resting;
        }
    }
}

void GameController::RefreshHud(bool pulse) {
    _hud->SetScore(_game->Score(), pulse);
    _hud->SetSound(_sfx->Enabled());
    _hud->SetBest(std::max(_stats.Best, _game->Score()));
    _hud->SetCombo(_game->Combo(), _game->ComboMovesLeft());
}

void GameController::ShowGameOver(bool record) {
    bool isNewBest = false;
    if (record) {
        isNewBest = _game->Score() > _stats.Best && _game->Score() > 0;
        _stats = Stats{std::max(_stats.Best, _game->Score()), SaturatingAdd(_stats.Games, 1),
                       SaturatingAdd(_stats.TotalLines, _game->Lines()),
                       std::max(_stats.BestCombo, _game->BestCombo())};
        StatsStore::Save(_stats);
        Haptics::GameOver();
        _sfx->GameOver();
    }
    _hud->SetBest(_stats.Best);
    _hud->ShowGameOver(_game->Score(), _game->Lines(), _stats, isNewBest);
}

void GameController::ShowUpdateState() {
    const auto state = static_cast<int32_t>(_updater->State());
    const auto percent = static_cast<int32_t>(std::nearbyint(_updater->Progress() * 100.0f));
    if (state == _shownUpdateState && percent == _shownUpdatePercent) return;
    _shownUpdateState = state;
    _shownUpdatePercent = percent;
    _hud->SetUpdate(_updater->State(), _updater->Progress(), _updater->VersionName());
}

void GameController::Shake(float strengthDp) {
    _shakeTime = ShakeDuration;
    _shakeStrength = std::max(_shakeStrength, strengthDp * _layout.Dp);
}

void GameController::StepShake(float dt) {
    if (_shakeTime <= 0) return;
    _shakeTime = std::max(0.0f, _shakeTime - dt);
    const float fraction = _shakeTime / ShakeDuration;
    const float amplitude = _shakeStrength * (fraction * fraction);
    const auto point = platform::Services::Current().Random->InsideUnitCircle();
    _world->SetLocalPosition({amplitude * point.X, amplitude * point.Y, 0.0f});
    if (_shakeTime == 0) {
        _world->SetLocalPosition({0.0f, 0.0f, 0.0f});
        _shakeStrength = 0;
    }
}

void GameController::StepFps(float realDt) {
    if (!_hud->FpsShown()) return;
    _fpsFrames += 1;
    _fpsClock += realDt;
    if (_fpsClock < FpsInterval) return;
    const auto fps = static_cast<long>(std::lrint(static_cast<float>(_fpsFrames) / _fpsClock));
    _hud->SetFps(std::to_string(fps) + " fps (target " + std::to_string(_app.TargetFrameRate()) + ")");
    _fpsClock = 0;
    _fpsFrames = 0;
}

// ---------------------------------------------------------------------------------------------------
// Input and dragging

void GameController::ReadInput() {
    const platform::Input& input = _app.Input();
    if (input.TouchCount() == 0) {
        const platform::Vec2 position = input.MousePosition();
        if (input.MouseDown() && _dragFinger == NoFinger) {
            PointerDown(position, MouseFinger);
        } else if (input.MouseHeld() && _dragFinger == MouseFinger) {
            PointerMove(position);
        }
        if (input.MouseUp() && _dragFinger == MouseFinger) PointerUp(position, false);
        return;
    }
    // A mouse drag released in a frame that also has touches would otherwise never end, and the held
    // pointer would lock out every later press.
    if (_dragFinger == MouseFinger && !input.MouseHeld()) PointerUp(input.MousePosition(), false);
    for (size_t i = 0; i < input.TouchCount(); ++i) {
        const platform::Touch& touch = input.GetTouch(i);
        switch (touch.Phase) {
            case platform::TouchPhase::Moved:
            case platform::TouchPhase::Stationary:
                if (touch.FingerId == _dragFinger) PointerMove(touch.Position);
                break;
            case platform::TouchPhase::Ended:
            case platform::TouchPhase::Cancelled:
                if (touch.FingerId == _dragFinger) {
                    PointerUp(touch.Position, touch.Phase == platform::TouchPhase::Cancelled);
                }
                break;
            case platform::TouchPhase::Began:
                if (_dragFinger == NoFinger) PointerDown(touch.Position, touch.FingerId);
                break;
        }
    }
}

void GameController::PointerDown(platform::Vec2 position, int32_t finger) {
    if (_hud->GameOverShown()) {
        if (_hud->GameOverReady() && _hud->PlayAgainRect().Contains(position)) NewGame();
        return;
    }
    if (_hud->UpdateShown() && _hud->UpdateRect().Contains(position)) {
        _updater->Act();
    } else if (_hud->SoundRect().Contains(position)) {
        ToggleSound();
    } else if (_hud->BrandRect().Contains(position)) {
        _hud->ToggleFps();
    } else if (_hud->NewGameRect().Contains(position)) {
        NewGame();
    } else {
        for (int32_t slot = 0; slot < 3; ++slot) {
            if (_tray[static_cast<size_t>(slot)] && _layout.SlotRect(slot).Contains(position)) {
                BeginDrag(slot, position, finger);
                return;
            }
        }
    }
}

void GameController::ToggleSound() {
    _sfx->SetEnabled(!_sfx->Enabled());
    StatsStore::SetSoundOn(_sfx->Enabled());
    _hud->SetSound(_sfx->Enabled());
    if (_sfx->Enabled()) _sfx->PickUp();
}

void GameController::PointerMove(platform::Vec2 position) {
    _pointer = position;
    if (_dragSlot >= 0) UpdateHover();
}

void GameController::PointerUp(platform::Vec2 position, bool cancelled) {
    _pointer = position;
    if (_dragSlot >= 0) {
        UpdateHover();
        if (cancelled || !_hoverValid) {
            ReturnToTray(_hoverNearBoard && !cancelled);
        } else {
            Commit();
        }
    } else {
        _dragFinger = NoFinger;
    }
}

void GameController::BeginDrag(int32_t slot, platform::Vec2 position, int32_t finger) {
    const auto s = static_cast<size_t>(slot);
    _dragSlot = slot;
    _dragFinger = finger;
    _hasHover = false;
    _pointer = position;
    _fingerStart = position;
    _from[s] = _tray[s]->Position();
    _fromScale[s] = _tray[s]->Scale();
    _motion[s] = Motion::Dragging;
    _motionTime[s] = 0;
    _tray[s]->SetSorting(SortDragging);
    Haptics::PickUp();
    _sfx->PickUp();
    UpdateHover();
}

platform::Vec2 GameController::DragTarget() const {
    return _fingerStart + (_pointer - _fingerStart) * DragSensitivity +
           platform::Vec2{0.0f, _layout.DragLift};
}

void GameController::UpdateHover() {
    const core::Piece& piece = *_game->Hand()[static_cast<size_t>(_dragSlot)];
    const platform::Vec2 t = DragTarget();
    const auto w = static_cast<float>(piece.Width());
    const auto h = static_cast<float>(piece.Height());
    const float c = _layout.Cell;
    const platform::Vec2 g = _layout.GridTopLeft;
    const float gx = (t.X - c * w / 2.0f - g.X) / c;
    const float gy = (g.Y - (t.Y + c * h / 2.0f)) / c;
    const bool near = -EdgeTolerance <= gx && gx <= 8.0f - w + EdgeTolerance && -EdgeTolerance <= gy &&
                      gy <= 8.0f - h + EdgeTolerance;
    int32_t col = -1;
    int32_t row = -1;
    bool valid = false;
    if (near) {
        col = std::clamp(static_cast<int32_t>(std::nearbyint(gx)), 0, 8 - piece.Width());
        row = std::clamp(static_cast<int32_t>(std::nearbyint(gy)), 0, 8 - piece.Height());
        valid = _game->CanPlace(_dragSlot, col, row);
    }
    _hoverNearBoard = near;
    if (_hasHover && valid == _hoverValid && col == _hoverCol && row == _hoverRow) return;
    _hoverValid = valid;
    _hasHover = true;
    _hoverCol = col;
    _hoverRow = row;
    if (valid) {
        _board->ShowGhost(piece, col, row);
        _board->ShowHints(core::BoardRules::PreviewLines(_game->Board(), *piece.Shape(), col, row));
    } else {
        _board->HideGhost();
        _board->ShowHints(0);
    }
}

void GameController::Commit() {
    const int32_t slot = _dragSlot;
    const std::optional<core::MoveResult> move = _game->Place(slot, _hoverCol, _hoverRow);
    if (!move) {
        ReturnToTray(true);
        return;
    }
    EndDrag();
    const auto s = static_cast<size_t>(slot);
    _tray[s]->Destroy();
    _tray[s].reset();
    _motion[s] = Motion::Resting;
    _board->Sync(_game->Board());
    _board->Settle(move->PlacedCells);
    PlayMoveFeedback(*move);
    RefreshHud(true);
    if (move->TrayRefilled) {
        BuildTray(true);
        _sfx->Spawn();
    }
    if (move->GameOver) ShowGameOver(true);
}

void GameController::PlayMoveFeedback(const core::MoveResult& move) {
    const int32_t lines = move.Clears->Lines();
    if (lines == 0) {
        Haptics::Drop();
        _sfx->Place(move.Piece.Size());
        return;
    }
    _effects->PlayClear(move);
    _sfx->Clear(lines, move.Combo, move.AllClear);
    if (move.AllClear) {
        _effects->PlayAllClear();
        _board->Flash(AllClearFlash);
        Shake(AllClearShakeDp);
    } else if (lines >= 2) {
        Shake(ShakePerLineDp * static_cast<float>(lines) + ShakeBaseDp);
    }
    _hud->ShowMove(move);
    if (lines >= BigClearLines || move.AllClear) {
        Haptics::BigClear();
    } else {
        Haptics::Clear();
    }
}

void GameController::ReturnToTray(bool rejected) {
    const int32_t slot = _dragSlot;
    EndDrag();
    if (slot < 0 || !_tray[static_cast<size_t>(slot)]) return;
    const auto s = static_cast<size_t>(slot);
    _from[s] = _tray[s]->Position();
    _fromScale[s] = _tray[s]->Scale();
    _motion[s] = Motion::Returning;
    _motionTime[s] = 0;
    if (rejected) {
        Haptics::Invalid();
        _sfx->Invalid();
    }
}

void GameController::CancelDrag() {
    if (_dragSlot >= 0) ReturnToTray(false);
    _dragFinger = NoFinger;
}

void GameController::EndDrag() {
    _hasHover = false;
    _hoverValid = false;
    _dragSlot = -1;
    _dragFinger = NoFinger;
    _board->HideGhost();
    _board->ShowHints(0);
}

void GameController::StepTray(float dt) {
    for (size_t s = 0; s < _tray.size(); ++s) {
        PieceVisual* piece = _tray[s].get();
        if (!piece) continue;
        const auto slot = static_cast<int32_t>(s);
        switch (_motion[s]) {
            case Motion::Spawning: {
                _motionTime[s] += dt;
                const float p = _motionTime[s] / SpawnTime;
                piece->SetScale(p <= 0 ? 0.0f : Ease::OutBack(p, 1.9f) * Layout::TrayScale);
                if (p >= 1) {
                    piece->SetScale(Layout::TrayScale);
                    _motion[s] = Motion::Resting;
                }
                break;
            }
            case Motion::Returning: {
                _motionTime[s] += dt;
                const float e = Ease::OutCubic(_motionTime[s] / ReturnTime);
                piece->SetPosition(_from[s] + (_layout.SlotCenter(slot) - _from[s]) * e);
                piece->SetScale(_fromScale[s] + (Layout::TrayScale - _fromScale[s]) * e);
                if (_motionTime[s] >= ReturnTime) {
                    _motion[s] = Motion::Resting;
                    piece->SetSorting(SortTray);
                }
                break;
            }
            case Motion::Dragging: {
                _motionTime[s] += dt;
                const float e = Ease::OutCubic(_motionTime[s] / PickupTime);
                piece->SetPosition(_from[s] + (DragTarget() - _from[s]) * e);
                piece->SetScale(_fromScale[s] + (1.0f - _fromScale[s]) * e);
                break;
            }
            case Motion::Resting:
                break;
        }
    }
}

}  // namespace tilewick
