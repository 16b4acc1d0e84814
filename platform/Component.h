#pragma once

namespace tilewick::platform {

class SceneObject;

// Something attached to a scene object (a behaviour, a sprite renderer, a camera, an interface
// canvas). Owned by its object and destroyed with it.
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *_object; }

protected:
    // Runs once the component is attached to its object, before a behaviour's OnCreate.
    virtual void OnAttach() {}

private:
    friend class SceneObject;
    SceneObject* _object = nullptr;
};

}  // namespace tilewick::platform
