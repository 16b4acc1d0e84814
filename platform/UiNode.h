#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Affine2.h"
#include "platform/Rect.h"
#include "platform/Vec2.h"
#include "platform/Vec3.h"

namespace tilewick::platform {

class DrawList;
class TextRasterizer;
class UiCanvas;

// What an interface node needs while it adds itself to a frame's draw list.
struct UiDrawContext {
    DrawList& List;
    TextRasterizer* Text;          // null: labels keep their current texture (or draw nothing)
    float ReferencePixelsPerUnit;  // sliced sprites draw border / pixelsPerUnit x this many pixels
};

// A rectangle of the interface layer, in a tree under a canvas. Its rectangle follows from the
// parent's: anchors (fractions of the parent rectangle) give a reference area, the size delta is
// added to it, the pivot (a fraction of the node's own rectangle) sits at the anchored position from
// the anchors' pivot point. Local scale enlarges the node and its subtree about its pivot. An inactive
// node hides itself and its subtree. Group alpha multiplies the alpha of everything drawn in the
// subtree. Siblings draw in creation order, later ones on top; a parent draws under its children.
// Coordinates are canvas pixels: screen pixels, origin bottom-left, y up. Main thread only.
class UiNode {
public:
    virtual ~UiNode();
    UiNode(const UiNode&) = delete;
    UiNode& operator=(const UiNode&) = delete;

    // A new child: anchors and pivot at (0.5, 0.5), anchored position 0, size 0, scale 1, active.
    template <class T = UiNode>
    T& CreateChild(std::string name) {
        static_assert(std::is_base_of_v<UiNode, T>);
        std::unique_ptr<T> child(new T());
        T& ref = *child;
        Adopt(std::move(child), std::move(name));
        return ref;
    }

    const std::string& Name() const { return _name; }
    // "node", "image" or "label".
    virtual const char* Kind() const { return "node"; }
    UiNode* Parent() const { return _parent; }
    size_t ChildCount() const { return _children.size(); }
    UiNode& Child(size_t index) const { return *_children[index]; }
    // "Hud/Content/Brand": names from the canvas root (named after the canvas's object) down to this one.
    std::string Path() const;
    platform::UiCanvas* Canvas() const { return _canvas; }

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchors(Vec2 min, Vec2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot) { _pivot = pivot; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vec2 p) { _anchoredPosition = p; }
    // The size minus the anchors' reference size: the size itself when both anchors coincide.
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 s) { _sizeDelta = s; }
    // Distances of the rectangle's lower-left and upper-right corners from the anchors' corners
    // (a node stretched with inset i has offsets (i, i) and (-i, -i)). Sets size delta and anchored
    // position for the current pivot.
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
    Vec3 LocalScale() const { return _scale; }
    void SetLocalScale(Vec3 s) { _scale = s; }

    bool Active() const { return _active; }
    void SetActive(bool active) { _active = active; }
    bool ActiveInHierarchy() const;
    float GroupAlpha() const { return _groupAlpha; }
    void SetGroupAlpha(float alpha) { _groupAlpha = alpha; }

    // The node's rectangle in canvas pixels with every local scale taken as 1; computable at any time,
    // without drawing. Zero-sized when the node is not under a canvas of a scene.
    Rect LayoutRect() const;
    // Maps layout coordinates to the screen, applying the local scales of this node and its ancestors.
    Affine2 ScreenMatrix() const;
    // The rectangle as drawn (scales applied; the interface layer has no rotation).
    Rect ScreenRect() const;

    // Removes the node with its subtree at once (not drawn or listed any more); freed at the end of the
    // frame.
    void Destroy();
    bool Destroyed() const { return _destroyed; }

protected:
    UiNode() = default;
    // Adds this node's own graphic, if any; toScreen maps layout coordinates to screen pixels; alpha is
    // the product of the group alphas above and at this node.
    virtual void Draw(UiDrawContext& context, const Affine2& toScreen, Rect layout, float alpha) {
        (void)context;
        (void)toScreen;
        (void)layout;
        (void)alpha;
    }

private:
    friend class UiCanvas;
    void Adopt(std::unique_ptr<UiNode> child, std::string name);
    void MarkDestroyed();
    Rect LayoutIn(Rect parent) const;
    Affine2 LocalScaleMatrix(Rect layout) const;
    void DrawTree(UiDrawContext& context, const Affine2& parentToScreen, Rect parentLayout, float alpha);

    platform::UiCanvas* _canvas = nullptr;
    UiNode* _parent = nullptr;
    std::string _name;
    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition;
    Vec2 _sizeDelta;
    Vec3 _scale{1.0f, 1.0f, 1.0f};
    float _groupAlpha = 1.0f;
    bool _active = true;
    bool _destroyed = false;
    std::vector<std::unique_ptr<UiNode>> _children;
};

}  // namespace tilewick::platform
