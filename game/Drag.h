#pragma once

#include <cstdint>

#include "game/Layout.h"
#include "platform/Vec2.h"

namespace tilewick {

// The drag in progress: which tray slot is dragged by which pointer, where the pointer is, and the board
// cell last shown under the dragged piece. One pointer drags at a time: a touch by its finger id (0 or
// more) or the mouse (MouseFinger). Main thread only.
class Drag {
public:
    // Pointer movement gain while dragging.
    static constexpr float DragSensitivity = 1.4f;
    // In cells: how far off the board a piece still counts as near it.
    static constexpr float EdgeTolerance = 1.0f;
    static constexpr int32_t MouseFinger = -2;
    static constexpr int32_t NoFinger = -1;

    // Where a piece of width x height cells whose centre is at target would land: the board cell of
    // its top-left block, rounded halves to even and clamped onto the board; col and row are -1 when
    // the piece is more than EdgeTolerance off the board.
    struct Snap {
        bool NearBoard = false;
        int32_t Col = -1;
        int32_t Row = -1;
    };
    static Snap SnapToBoard(const Layout& layout, platform::Vec2 target, int32_t width, int32_t height);

    bool Active() const { return _slot >= 0; }
    // The dragged slot; -1 when no drag is on.
    int32_t Slot() const { return _slot; }
    // The dragging pointer, or NoFinger.
    int32_t Finger() const { return _finger; }

    // Slot is picked up by finger at position; nothing is shown under it yet.
    void Begin(int32_t slot, platform::Vec2 position, int32_t finger);
    void MoveTo(platform::Vec2 position) { _pointer = position; }
    // Where the dragged piece's centre is to be: TargetFor the point where the drag began and the pointer.
    platform::Vec2 Target(float lift) const;

    // The drag's geometry, both ways. TargetFor: where the dragged piece's centre is to be when the drag
    // began at start and the pointer is at pointer: lift pixels above start, moving DragSensitivity times
    // as far as the pointer does. PointerFor: its inverse, where the pointer must be for the centre to
    // be at target (the steps of TargetFor undone in reverse order, in float). Callers that drive a drag
    // (tests, benchmarks) aim with PointerFor, so they follow the game's mapping wherever it goes. The
    // round trip can miss target by a few ulps, so aim where the last bit decides no snap (a piece on
    // whole cells, not halfway between two).
    static platform::Vec2 TargetFor(platform::Vec2 start, platform::Vec2 pointer, float lift);
    static platform::Vec2 PointerFor(platform::Vec2 start, platform::Vec2 target, float lift);

    // Keeps what the hover at the pointer found; false when the board already shows exactly this.
    bool Hover(const Snap& snap, bool valid);
    bool NearBoard() const { return _hoverNearBoard; }
    bool Valid() const { return _hoverValid; }
    int32_t Col() const { return _hoverCol; }
    int32_t Row() const { return _hoverRow; }

    // No slot is dragged, no pointer drags and nothing is shown.
    void End();
    // The pointer is free again (it drags nothing).
    void ReleaseFinger() { _finger = NoFinger; }

private:
    int32_t _slot = -1;
    int32_t _finger = NoFinger;
    platform::Vec2 _fingerStart;
    platform::Vec2 _pointer;
    bool _hasHover = false;
    bool _hoverNearBoard = false;
    bool _hoverValid = false;
    int32_t _hoverCol = -1;
    int32_t _hoverRow = -1;
};

}  // namespace tilewick
