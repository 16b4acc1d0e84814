#include "game/GameController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/BoardRules.h"
#include "game/HudText.h"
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

}  // namespace

GameController::GameController(platform::App& app, std::optional<uint32_t> firstSeed)
    : _app(app), _firstSeed(firstSeed) {}

GameController::GameController(platform::App& app, core::GameState firstGame)
    : _app(app), _firstGame(std::move(firstGame)) {}

GameController::~GameController() = default;

// ---------------------------------------------------------------------------------------------------
// Start-up and frame loop

void GameController::OnCreate() {
    // Touches and the mouse are read separately: the engine makes up neither from the other.
    // The camera and the world layer come first, with the board and the effects drawn in it.
    CreateCamera();
    // The sprites go into the App's atlas, beside the text.
    _art.UseAtlas(Object().Scene().Atlas());
    _world = &Object().CreateChild("World");
    _board = std::make_unique<BoardVisual>(*_world);
    _effects = std::make_unique<Effects>(*_world);
    // Then the HUD, the sound player, the statistics and the updater; the move feedback drives the
    // sound player, the effects, the board and the HUD in answer to each pick-up and move.
    _hud = std::make_unique<Hud>(Object());
    // The sounds render while the first frames run, so the first frame waits for none of them.
    _sfx = std::make_unique<Sfx>(Sfx::Synthesis::InBackground);
    _sfx->SetEnabled(StatsStore::SoundOn());
    _stats = StatsStore::Load();
    _updater = std::make_unique<Updater>(_routines);
    _feedback = std::make_unique<MoveFeedback>(*_sfx, *_effects, *_board, *_hud, *_world, _layout);
    // Lay out for the first screen and start the first game; check for a release, which the first
    // frame does not show, as soon as that frame is out.
    ApplyLayout(true);
    NewGame();
    _app.AfterFirstFrame([this] { _updater->CheckIfDue(true); });
}

void GameController::OnDestroy() {
    _art.Release();
}

void GameController::OnPause(bool paused) {
    if (paused) CancelDrag();
}

bool GameController::OnBack() {
    if (!_drag.Active()) return false;
    CancelDrag();
    return true;
}

void GameController::OnFocus(bool focused) {
    if (focused) {
        // The window's focus in the first frame is the start's: its check follows that frame.
        if (_app.FrameCount() > 0) _updater->OnResume();
    } else {
        CancelDrag();
    }
}

void GameController::OnUpdate(float deltaTime) {
    _sfx->Tick();
    const float realDt = deltaTime;
    ApplyLayout(false);
    ReadInput();
    const float dt = std::min(realDt, MaxFrameTime);
    StepTray(dt);
    _board->Tick(dt);
    _effects->Tick(dt);
    _feedback->StepShake(dt);
    StepFps(realDt);
    _routines.Step();
    _updater->Tick(dt);
    ShowUpdateState();
    _hud->Tick(dt);
}

platform::Wake GameController::NextWake() const {
    const bool trayMoving =
        std::any_of(_tray.begin(), _tray.end(), [](const TraySlot& s) { return s.Moving(); });
    const bool moving = trayMoving || _board->Animating() || _effects->ActivePops() > 0 ||
                        _effects->ActiveShards() > 0 || _feedback->Shaking() || _hud->Animating() ||
                        _hud->FpsShown();
    const bool underWay =
        _routines.Running() > 0 || _updater->Polling() || !_sfx->Ready() || _sfx->Waiting() > 0;
    return moving || underWay ? platform::Wake::Now() : platform::Wake::Never();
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
    if (_firstGame) {
        _game = std::make_unique<core::GameState>(*std::move(_firstGame));
        _firstGame.reset();
    } else {
        platform::Services& services = platform::Services::Current();
        const uint32_t seed =
            _firstSeed ? *_firstSeed : services.Random->NewSeed(services.Clocks->TickCount());
        _firstSeed.reset();
        // Serial numbers carry on from the last game's, unique within the run.
        const int32_t lastUid = _game ? _game->LastUid() : 0;
        _game = std::make_unique<core::GameState>(seed, Palette::Size(), lastUid);
    }
    _effects->Reset();
    _board->Sync(_game->Board());
    _hud->HideGameOver();
    BuildTray(true);
    RefreshHud(false);
    _board->PlayIntro();
    _feedback->TraySpawned();
}

void GameController::BuildTray(bool animate) {
    for (size_t s = 0; s < _tray.size(); ++s) {
        _tray[s].Clear();
        const std::optional<core::Piece>& piece = _game->Hand()[s];
        if (!piece) continue;
        const auto slot = static_cast<int32_t>(s);
        auto visual = std::make_unique<PieceVisual>(*piece, _art, _layout.Cell, Object());
        if (animate) {
            _tray[s].Spawn(std::move(visual), _layout.SlotCenter(slot), slot);
        } else {
            _tray[s].Rest(std::move(visual), _layout.SlotCenter(slot));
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
        // Added to what is kept now: another copy of the game may have recorded games meanwhile.
        const StatsStore::RecordedGame recorded =
            StatsStore::RecordGame(_game->Score(), _game->Lines(), _game->BestCombo());
        isNewBest = _game->Score() > recorded.Before.Best && _game->Score() > 0;
        _stats = recorded.After;
        _feedback->GameOver();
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

void GameController::StepFps(float realDt) {
    if (!_hud->FpsShown()) return;
    const std::optional<int64_t> fps = _fps.Count(realDt);
    if (!fps) return;
    _hud->SetFps(HudText::FpsLine(*fps, _app.TargetFrameRate()));
}

// ---------------------------------------------------------------------------------------------------
// Input and dragging

void GameController::ReadInput() {
    const platform::Input& input = _app.Input();
    if (input.TouchCount() == 0) {
        const platform::Vec2 position = input.MousePosition();
        if (input.MouseDown() && _drag.Finger() == NoFinger) {
            PointerDown(position, MouseFinger);
        } else if (input.MouseHeld() && _drag.Finger() == MouseFinger) {
            PointerMove(position);
        }
        if (input.MouseUp() && _drag.Finger() == MouseFinger) PointerUp(position, false);
        return;
    }
    // A mouse drag released in a frame that also has touches would otherwise never end, and the held
    // pointer would lock out every later press.
    if (_drag.Finger() == MouseFinger && !input.MouseHeld()) PointerUp(input.MousePosition(), false);
    for (size_t i = 0; i < input.TouchCount(); ++i) {
        const platform::Touch& touch = input.GetTouch(i);
        switch (touch.Phase) {
            case platform::TouchPhase::Moved:
            case platform::TouchPhase::Stationary:
                if (touch.FingerId == _drag.Finger()) PointerMove(touch.Position);
                break;
            case platform::TouchPhase::Ended:
            case platform::TouchPhase::Cancelled:
                if (touch.FingerId == _drag.Finger()) {
                    PointerUp(touch.Position, touch.Phase == platform::TouchPhase::Cancelled);
                }
                break;
            case platform::TouchPhase::Began:
                if (_drag.Finger() == NoFinger) PointerDown(touch.Position, touch.FingerId);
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
            if (_tray[static_cast<size_t>(slot)].Piece() && _layout.SlotRect(slot).Contains(position)) {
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
    _drag.MoveTo(position);
    if (_drag.Active()) UpdateHover();
}

void GameController::PointerUp(platform::Vec2 position, bool cancelled) {
    _drag.MoveTo(position);
    if (_drag.Active()) {
        UpdateHover();
        if (cancelled || !_drag.Valid()) {
            ReturnToTray(_drag.NearBoard() && !cancelled);
        } else {
            Commit();
        }
    } else {
        _drag.ReleaseFinger();
    }
}

void GameController::BeginDrag(int32_t slot, platform::Vec2 position, int32_t finger) {
    _drag.Begin(slot, position, finger);
    _tray[static_cast<size_t>(slot)].Lift();
    _feedback->PickedUp();
    UpdateHover();
}

platform::Vec2 GameController::DragTarget() const {
    return _drag.Target(_layout.DragLift);
}

void GameController::UpdateHover() {
    const int32_t slot = _drag.Slot();
    const core::Piece& piece = *_game->Hand()[static_cast<size_t>(slot)];
    const Drag::Snap snap = Drag::SnapToBoard(_layout, DragTarget(), piece.Width(), piece.Height());
    const bool valid = snap.NearBoard && _game->CanPlace(slot, snap.Col, snap.Row);
    if (!_drag.Hover(snap, valid)) return;
    if (valid) {
        _board->ShowGhost(piece, snap.Col, snap.Row);
        _board->ShowHints(core::BoardRules::PreviewLines(_game->Board(), *piece.Shape(), snap.Col, snap.Row));
    } else {
        _board->HideGhost();
        _board->ShowHints(0);
    }
}

void GameController::Commit() {
    const int32_t slot = _drag.Slot();
    const std::optional<core::MoveResult> move = _game->Place(slot, _drag.Col(), _drag.Row());
    if (!move) {
        ReturnToTray(true);
        return;
    }
    EndDrag();
    _tray[static_cast<size_t>(slot)].Placed();
    _board->Sync(_game->Board());
    _board->Settle(move->PlacedCells);
    _feedback->Placed(*move);
    RefreshHud(true);
    if (move->TrayRefilled) {
        BuildTray(true);
        _feedback->TraySpawned();
    }
    if (move->GameOver) ShowGameOver(true);
}

void GameController::ReturnToTray(bool rejected) {
    const int32_t slot = _drag.Slot();
    EndDrag();
    if (slot < 0 || !_tray[static_cast<size_t>(slot)].Piece()) return;
    _tray[static_cast<size_t>(slot)].Return();
    if (rejected) _feedback->Rejected();
}

void GameController::CancelDrag() {
    if (_drag.Active()) ReturnToTray(false);
    _drag.ReleaseFinger();
}

void GameController::EndDrag() {
    _drag.End();
    _board->HideGhost();
    _board->ShowHints(0);
}

void GameController::StepTray(float dt) {
    const platform::Vec2 dragTarget = DragTarget();
    for (size_t s = 0; s < _tray.size(); ++s) {
        _tray[s].Step(dt, _layout.SlotCenter(static_cast<int32_t>(s)), dragTarget);
    }
}

}  // namespace tilewick
