/*
 * Roots a tree of nodes on a scene object and draws it across the scene's screen, whose size is
 * asked for again at each draw.
 */
#include "platform/UiCanvas.h"

#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace tilewick::platform {

namespace {
// Grows by one per canvas constructed, giving equal sorting orders a tie-break.
uint64_t nextCanvasIndex = 0;
}

UiCanvas::UiCanvas() : _root(new UiNode()), _creationIndex(nextCanvasIndex++) {
    _root->_canvas = this;
}

UiCanvas::~UiCanvas() = default;

void UiCanvas::OnAttach() {
    _root->_name = Object().Name();
}

Rect UiCanvas::ScreenRect() const {
    Vec2 size = Object().Scene().ScreenSize();
    return {0.0f, 0.0f, size.X, size.Y};
}

void UiCanvas::AddToDrawList(UiDrawContext& context) {
    _root->DrawTree(context, Affine2{}, ScreenRect(), 1.0f);
}

}  // namespace tilewick::platform
