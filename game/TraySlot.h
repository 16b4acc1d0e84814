#pragma once

#include <cstdint>
#include <memory>

#include "game/PieceVisual.h"
#include "platform/Vec2.h"

namespace tilewick {

// One of the three tray slots: the piece visual shown there (none for an empty slot) and its animation
// (spawn, pick-up, return to the slot). The controller decides when a motion starts; Step plays it.
// Main thread only.
class TraySlot {
public:
    enum class Motion { Resting = 0, Spawning = 1, Dragging = 2, Returning = 3 };

    // Seconds: the pick-up, the return to the slot, the spawn, and the delay between the spawns of
    // neighbouring slots.
    static constexpr float PickupTime = 0.055f;
    static constexpr float ReturnTime = 0.11f;
    static constexpr float SpawnTime = 0.24f;
    static constexpr float SpawnStagger = 0.05f;
    // Overshoot of the spawn's ease.
    static constexpr float SpawnOvershoot = 1.9f;
    // Sorting orders of a piece at rest, and while dragged or returning (above everything on the board).
    static constexpr int32_t SortTray = 4;
    static constexpr int32_t SortDragging = 20;

    TraySlot() = default;
    TraySlot(const TraySlot&) = delete;
    TraySlot& operator=(const TraySlot&) = delete;

    // The piece shown in the slot; null for an empty slot.
    PieceVisual* Piece() const { return _piece.get(); }
    // Meaningful only while the slot shows a piece.
    Motion CurrentMotion() const { return _motion; }
    // The piece is spawning, flying back, or still rising to the drag target (once it has risen it
    // moves only with the pointer).
    bool Moving() const;

    // Destroys the piece visual, if any; the motion is left as it was (nothing reads it while empty).
    void Clear();
    // Shows piece at rest at center, at the tray scale.
    void Rest(std::unique_ptr<PieceVisual> piece, platform::Vec2 center);
    // Shows piece at center growing from nothing; order is the slot's place in the staggered spawn.
    void Spawn(std::unique_ptr<PieceVisual> piece, platform::Vec2 center, int32_t order);
    // The piece starts following the drag target from where it is now, drawn above the board.
    void Lift();
    // The piece starts flying back to its slot from where it is now; it stays above the board until it
    // arrives.
    void Return();
    // The piece went onto the board: the visual is destroyed and the slot is at rest.
    void Placed();

    // Advances the motion by dt seconds (the frame's clamped time). home: the slot's centre;
    // dragTarget: where a dragged piece's centre is to be.
    void Step(float dt, platform::Vec2 home, platform::Vec2 dragTarget);

private:
    // Starts motion from the piece's current position and scale.
    void Start(Motion motion);

    std::unique_ptr<PieceVisual> _piece;
    Motion _motion = Motion::Resting;
    float _time = 0;  // seconds in the current motion; a staggered spawn starts negative
    platform::Vec2 _from;
    float _fromScale = 0;
};

}  // namespace tilewick
