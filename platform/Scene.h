#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/DrawList.h"
#include "platform/SceneObject.h"
#include "platform/TextWarmup.h"
#include "platform/Vec2.h"
#include "platform/Wake.h"

namespace tilewick::platform {

class SpriteRenderer;
class TextRasterizer;
class TextureAtlas;
class UiCanvas;
class UiNode;

// The tree of scene objects and the per-frame work on it: behaviour callbacks and the draw list.
// Plain C++ with no window, so tests and benchmarks can run it on its own; the App owns one.
// Main thread only.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new top-level object.
    SceneObject& CreateObject(std::string name);
    size_t RootCount() const { return _roots.size(); }
    SceneObject& Root(size_t index) const { return *_roots[index]; }
    // The first object of that name, depth first in tree order; null when there is none.
    SceneObject* Find(const std::string& name) const;

    // Screen size in pixels: the interface layer's root rectangle. The App sets it every frame.
    Vec2 ScreenSize() const { return _screenSize; }
    void SetScreenSize(Vec2 size) { _screenSize = size; }
    // Renders labels' text while drawing; null leaves labels without texture.
    void SetTextRasterizer(TextRasterizer* text) { _text = text; }
    TextRasterizer* Text() const { return _text; }
    // The App's atlas, where sprites made for this scene go (null: none, each picture a texture of
    // its own).
    void SetAtlas(TextureAtlas* atlas) { _atlas = atlas; }
    TextureAtlas* Atlas() const { return _atlas; }
    // Texts this scene may show later, drawn ahead in frames with time to spare (the App runs it).
    TextWarmup& Warmup() { return _warmup; }
    // Work waits to be done in later frames even though nothing moves: the loop must keep stepping.
    bool HasPendingWork() const { return _warmup.Pending(); }

    // OnUpdate of every behaviour on an object active in the hierarchy, in tree order. Behaviours added
    // during the pass start on the next frame; destroyed ones are skipped.
    void Update(float deltaTime);
    void Pause(bool paused);
    void Focus(bool focused);
    // Offers the back key to the behaviours in tree order; false when none took it.
    bool Back();
    // The soonest NextWake of the behaviours on active objects (Never without any).
    Wake NextWake();

    // The frame's draw list: world sprites of active objects by sorting order (ties in creation order)
    // through the first active camera, then the canvases by their order, each in tree order.
    void BuildDrawList(DrawList& list);

    // Frees what was destroyed during the frame; the App calls it at the end of each frame.
    void FlushDestroyed();
    // Destroys every object (their behaviours get OnDestroy) and frees everything.
    void Clear();

private:
    friend class SceneObject;
    friend class UiNode;
    void Retire(std::unique_ptr<UiNode> node);
    template <class F>
    void ForEachBehaviour(F&& f);

    std::vector<std::unique_ptr<SceneObject>> _roots;
    std::vector<std::unique_ptr<SceneObject>> _destroyedObjects;
    std::vector<std::unique_ptr<UiNode>> _destroyedNodes;
    Vec2 _screenSize;
    TextRasterizer* _text = nullptr;
    TextureAtlas* _atlas = nullptr;
    TextWarmup _warmup;
    // Scratch lists reused every frame.
    std::vector<Behaviour*> _behaviours;
    std::vector<std::pair<SpriteRenderer*, Affine2>> _renderers;
    std::vector<UiCanvas*> _canvases;
};

}  // namespace tilewick::platform
