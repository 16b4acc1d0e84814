#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Affine2.h"
#include "platform/Behaviour.h"
#include "platform/Component.h"
#include "platform/Vec3.h"

namespace tilewick::platform {

class Scene;

// A named object in the scene's parent-child tree, with a local position, scale and rotation about
// the view axis, an active flag and components. A parent owns its children; pointers and references
// held elsewhere are non-owning. Main thread only.
class SceneObject {
public:
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // A new child at the parent's origin, scale 1, no rotation, active.
    SceneObject& CreateChild(std::string name);

    const std::string& Name() const { return _name; }
    SceneObject* Parent() const { return _parent; }
    size_t ChildCount() const { return _children.size(); }
    SceneObject& Child(size_t index) const { return *_children[index]; }
    platform::Scene& Scene() const { return *_scene; }

    Vec3 LocalPosition() const { return _position; }
    void SetLocalPosition(Vec3 p) { _position = p; }
    Vec3 LocalScale() const { return _scale; }
    void SetLocalScale(Vec3 s) { _scale = s; }
    // Degrees, counter-clockwise on screen (y up).
    float LocalRotation() const { return _rotation; }
    void SetLocalRotation(float degrees) { _rotation = degrees; }

    // The local transform (x, y only) and the transform from this object's space to world space.
    Affine2 LocalMatrix() const;
    Affine2 WorldMatrix() const;
    Vec3 WorldPosition() const;

    bool Active() const { return _active; }
    void SetActive(bool active) { _active = active; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const;

    // Detaches the object with its subtree at once (it is no longer drawn, updated or listed under its
    // parent) and runs the OnDestroy of their behaviours; the memory is freed at the end of the frame,
    // so pointers taken earlier in the frame stay safe to compare and to ask Destroyed().
    void Destroy();
    bool Destroyed() const { return _destroyed; }

    // Attaches a new component; a behaviour's OnCreate runs before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        ref._object = this;
        _components.push_back(std::move(owned));
        static_cast<Component&>(ref).OnAttach();
        if constexpr (std::is_base_of_v<Behaviour, T>) ref.OnCreate();
        return ref;
    }

    // The first component of type T, or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    size_t ComponentCount() const { return _components.size(); }
    Component& ComponentAt(size_t index) const { return *_components[index]; }

private:
    friend class Scene;
    SceneObject(platform::Scene& scene, SceneObject* parent, std::string name);
    void MarkDestroyed();

    platform::Scene* _scene;
    SceneObject* _parent;
    std::string _name;
    Vec3 _position;
    Vec3 _scale{1.0f, 1.0f, 1.0f};
    float _rotation = 0.0f;
    bool _active = true;
    bool _destroyed = false;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace tilewick::platform
