#pragma once

#include <cstdint>
#include <memory>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Sprite.h"
#include "platform/Vec2.h"

namespace tilewick::platform {

enum class SpriteDrawMode {
    Simple,  // the sprite at its own size (pixels / pixels per unit), scaled by the object
    Sliced,  // nine-slice, stretched to Size() world units; corners keep their size
};

// Draws a sprite at its object's transform. World sprites draw by sorting order (higher on top),
// equal orders in the order the renderers were created. Draws nothing while disabled, without a
// sprite, or when its sprite or texture has been destroyed.
class SpriteRenderer : public Component {
public:
    SpriteRenderer();

    const std::shared_ptr<platform::Sprite>& Sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<platform::Sprite> sprite) { _sprite = std::move(sprite); }
    platform::Color Color() const { return _color; }
    void SetColor(platform::Color color) { _color = color; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    SpriteDrawMode DrawMode() const { return _drawMode; }
    void SetDrawMode(SpriteDrawMode mode) { _drawMode = mode; }
    // World units; used by the sliced mode only.
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size) { _size = size; }

    // Increases with every renderer made in the process: the tie-break of equal sorting orders.
    uint64_t CreationIndex() const { return _creationIndex; }

private:
    std::shared_ptr<platform::Sprite> _sprite;
    platform::Color _color;
    int _sortingOrder = 0;
    bool _enabled = true;
    SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
    Vec2 _size{1.0f, 1.0f};
    uint64_t _creationIndex;
};

}  // namespace tilewick::platform
