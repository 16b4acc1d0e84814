#pragma once

#include <cstdint>
#include <memory>

#include "platform/Component.h"
#include "platform/Rect.h"
#include "platform/UiNode.h"

namespace tilewick::platform {

// The interface layer on a scene object: a tree of nodes drawn over the world, one unit one screen
// pixel. Its root node covers the whole screen and is named after the object. Canvases draw by
// sorting order (layer order), equal orders in creation order, all of them after every world sprite.
class UiCanvas : public Component {
public:
    UiCanvas();
    ~UiCanvas() override;

    UiNode& Root() { return *_root; }
    const UiNode& Root() const { return *_root; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // Nine-slice borders are drawn at border / pixelsPerUnit x this many pixels (100: a sprite of 100
    // pixels per unit keeps one texel per screen pixel in its borders).
    float ReferencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float ppu) { _referencePixelsPerUnit = ppu; }
    // (0, 0, screen width, screen height) of the scene.
    Rect ScreenRect() const;
    uint64_t CreationIndex() const { return _creationIndex; }

    // Adds the whole tree to a draw list (the scene calls this; tests may too).
    void AddToDrawList(UiDrawContext& context);

protected:
    void OnAttach() override;

private:
    std::unique_ptr<UiNode> _root;
    int _sortingOrder = 100;
    float _referencePixelsPerUnit = 100.0f;
    uint64_t _creationIndex;
};

}  // namespace tilewick::platform
