#pragma once

#include <cstdint>
#include <vector>

#include "core/Piece.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Vec2.h"

namespace tilewick {

class Art;

// One tray piece: a block sprite per cell of its shape at the board's cell pitch, centred on the
// centre of the shape's bounding box, so at scale 1 it has exactly its size on the board. The
// controller moves, scales and sorts it, and ends it with Destroy. Main thread only.
class PieceVisual {
public:
    // Makes the root "Piece <shape id>" under parent (origin, scale 1) with one "Cell" child per cell
    // of the shape, in the shape's order, each showing the piece's block sprite of art at its pixel size.
    // cell: the cell pitch in pixels. The caller sets position, scale and sorting order right after.
    PieceVisual(const core::Piece& piece, const Art& art, float cell, platform::SceneObject& parent);
    PieceVisual(const PieceVisual&) = delete;
    PieceVisual& operator=(const PieceVisual&) = delete;

    const core::Piece Piece;

    // The root's local position in pixels; setting it puts z at 0.
    platform::Vec2 Position() const;
    void SetPosition(platform::Vec2 position);
    // The root's x scale; setting it scales x and y alike.
    float Scale() const;
    void SetScale(float scale);
    // The sorting order of every cell sprite.
    void SetSorting(int32_t order);
    // Destroys the root and its cells; the visual must not be used afterwards.
    void Destroy();

private:
    platform::SceneObject* _root;
    std::vector<platform::SpriteRenderer*> _cells;
};

}  // namespace tilewick
