#include "game/Drag.h"

#include <algorithm>
#include <cmath>

namespace tilewick {

Drag::Snap Drag::SnapToBoard(const Layout& layout, platform::Vec2 target, int32_t width, int32_t height) {
    // The fractional column of the piece's left edge and row of its top edge.
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    const float c = layout.Cell;
    const platform::Vec2 g = layout.GridTopLeft;
    const float gx = (target.X - c * w / 2.0f - g.X) / c;
    const float gy = (g.Y - (target.Y + c * h / 2.0f)) / c;
    const bool near = -EdgeTolerance <= gx && gx <= 8.0f - w + EdgeTolerance && -EdgeTolerance <= gy &&
                      gy <= 8.0f - h + EdgeTolerance;
    if (!near) return {};
    return {true, std::clamp(static_cast<int32_t>(std::nearbyint(gx)), 0, 8 - width),
            std::clamp(static_cast<int32_t>(std::nearbyint(gy)), 0, 8 - height)};
}

void Drag::Begin(int32_t slot, platform::Vec2 position, int32_t finger) {
    _slot = slot;
    _finger = finger;
    _hasHover = false;
    _pointer = position;
    _fingerStart = position;
}

platform::Vec2 Drag::Target(float lift) const {
    return TargetFor(_fingerStart, _pointer, lift);
}

platform::Vec2 Drag::TargetFor(platform::Vec2 start, platform::Vec2 pointer, float lift) {
    return start + (pointer - start) * DragSensitivity + platform::Vec2{0.0f, lift};
}

platform::Vec2 Drag::PointerFor(platform::Vec2 start, platform::Vec2 target, float lift) {
    const platform::Vec2 moved = target - platform::Vec2{0.0f, lift} - start;
    return start + platform::Vec2{moved.X / DragSensitivity, moved.Y / DragSensitivity};
}

bool Drag::Hover(const Snap& snap, bool valid) {
    _hoverNearBoard = snap.NearBoard;
    if (_hasHover && valid == _hoverValid && snap.Col == _hoverCol && snap.Row == _hoverRow) return false;
    _hoverValid = valid;
    _hasHover = true;
    _hoverCol = snap.Col;
    _hoverRow = snap.Row;
    return true;
}

void Drag::End() {
    _hasHover = false;
    _hoverValid = false;
    _slot = -1;
    _finger = NoFinger;
}

}  // namespace tilewick
