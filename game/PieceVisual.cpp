/*
 * Builds a piece's block sprites under one root object, then moves, scales and removes them
 * together through that root. Sorting is set on each renderer instead, through the pointers
 * gathered during construction.
 */
#include "game/PieceVisual.h"

#include "game/Art.h"
#include "game/Palette.h"

namespace tilewick {

PieceVisual::PieceVisual(const core::Piece& piece, const Art& art, float cell, platform::SceneObject& parent)
    : Piece(piece), _root(&parent.CreateChild("Piece " + piece.Shape()->Id)) {
    // The same wrap as Palette::Block, so sprite and colour numbers stay in step.
    const auto& sprite = art.Blocks()[static_cast<size_t>((piece.Color() - 1) % Palette::Size())];
    const auto width = static_cast<float>(piece.Width());
    const auto height = static_cast<float>(piece.Height());
    _cells.reserve(piece.Cells().size());
    for (const core::Cell& c : piece.Cells()) {
        platform::SceneObject& object = _root->CreateChild("Cell");
        // Cell centres are measured from the box centre, and y is flipped because rows count
        // downwards. In a box 3 wide and 2 high at pitch 10, column 0 of row 0 lands at (-10, 5).
        object.SetLocalPosition({(static_cast<float>(c.Col) + 0.5f - width / 2.0f) * cell,
                                 (height / 2.0f - static_cast<float>(c.Row) - 0.5f) * cell, 0.0f});
        platform::SpriteRenderer& renderer = object.AddComponent<platform::SpriteRenderer>();
        renderer.SetSprite(sprite);
        _cells.push_back(&renderer);
    }
}

platform::Vec2 PieceVisual::Position() const {
    return _root->LocalPosition().XY();
}

void PieceVisual::SetPosition(platform::Vec2 position) {
    _root->SetLocalPosition({position.X, position.Y, 0.0f});
}

float PieceVisual::Scale() const {
    return _root->LocalScale().X;
}

void PieceVisual::SetScale(float scale) {
    _root->SetLocalScale({scale, scale, 1.0f});
}

void PieceVisual::SetSorting(int32_t order) {
    for (auto* cell : _cells) cell->SetSortingOrder(order);
}

void PieceVisual::Destroy() {
    _root->Destroy();
    // These pointers do not own the renderers, which go with the root.
    _cells.clear();
}

}  // namespace tilewick
