#include "game/TraySlot.h"

#include <utility>

#include "game/Ease.h"
#include "game/Layout.h"

namespace tilewick {

void TraySlot::Clear() {
    if (!_piece) return;
    _piece->Destroy();
    _piece.reset();
}

void TraySlot::Rest(std::unique_ptr<PieceVisual> piece, platform::Vec2 center) {
    _piece = std::move(piece);
    _piece->SetPosition(center);
    _piece->SetSorting(SortTray);
    _piece->SetScale(Layout::TrayScale);
    _motion = Motion::Resting;
}

void TraySlot::Spawn(std::unique_ptr<PieceVisual> piece, platform::Vec2 center, int32_t order) {
    _piece = std::move(piece);
    _piece->SetPosition(center);
    _piece->SetSorting(SortTray);
    _piece->SetScale(0.0f);
    _motion = Motion::Spawning;
    _time = -static_cast<float>(order) * SpawnStagger;
}

void TraySlot::Lift() {
    Start(Motion::Dragging);
    _piece->SetSorting(SortDragging);
}

void TraySlot::Return() {
    Start(Motion::Returning);
}

void TraySlot::Placed() {
    Clear();
    _motion = Motion::Resting;
}

bool TraySlot::Moving() const {
    if (!_piece) return false;
    switch (_motion) {
        case Motion::Spawning:
        case Motion::Returning:
            return true;
        case Motion::Dragging:
            return _time < PickupTime;
        case Motion::Resting:
            break;
    }
    return false;
}

void TraySlot::Start(Motion motion) {
    _from = _piece->Position();
    _fromScale = _piece->Scale();
    _motion = motion;
    _time = 0;
}

void TraySlot::Step(float dt, platform::Vec2 home, platform::Vec2 dragTarget) {
    if (!_piece) return;
    switch (_motion) {
        case Motion::Spawning: {
            _time += dt;
            const float p = _time / SpawnTime;
            _piece->SetScale(p <= 0 ? 0.0f : Ease::OutBack(p, SpawnOvershoot) * Layout::TrayScale);
            if (p >= 1) {
                _piece->SetScale(Layout::TrayScale);
                _motion = Motion::Resting;
            }
            break;
        }
        case Motion::Returning: {
            _time += dt;
            const float e = Ease::OutCubic(_time / ReturnTime);
            _piece->SetPosition(_from + (home - _from) * e);
            _piece->SetScale(_fromScale + (Layout::TrayScale - _fromScale) * e);
            if (_time >= ReturnTime) {
                _motion = Motion::Resting;
                _piece->SetSorting(SortTray);
            }
            break;
        }
        case Motion::Dragging: {
            _time += dt;
            const float e = Ease::OutCubic(_time / PickupTime);
            _piece->SetPosition(_from + (dragTarget - _from) * e);
            _piece->SetScale(_fromScale + (1.0f - _fromScale) * e);
            break;
        }
        case Motion::Resting:
            break;
    }
}

}  // namespace tilewick
