#include "platform/SceneObject.h"

#include <algorithm>

#include "platform/Scene.h"

namespace tilewick::platform {

SceneObject::SceneObject(platform::Scene& scene, SceneObject* parent, std::string name)
    : _scene(&scene), _parent(parent), _name(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children before components, so a component outlives everything under its object.
    _children.clear();
    _components.clear();
}

SceneObject& SceneObject::CreateChild(std::string name) {
    _children.push_back(std::unique_ptr<SceneObject>(new SceneObject(*_scene, this, std::move(name))));
    return *_children.back();
}

Affine2 SceneObject::LocalMatrix() const {
    return Affine2::TranslateRotateScale(_position.XY(), _rotation, {_scale.X, _scale.Y});
}

Affine2 SceneObject::WorldMatrix() const {
    Affine2 m = LocalMatrix();
    for (const SceneObject* p = _parent; p; p = p->_parent) m = p->LocalMatrix() * m;
    return m;
}

Vec3 SceneObject::WorldPosition() const {
    Vec2 xy = WorldMatrix().Apply({0.0f, 0.0f});
    float z = _position.Z;
    for (const SceneObject* p = _parent; p; p = p->_parent) z += p->_position.Z;
    return {xy.X, xy.Y, z};
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (!o->_active) return false;
    return true;
}

void SceneObject::MarkDestroyed() {
    if (_destroyed) return;
    _destroyed = true;
    // An OnDestroy may destroy a sibling or add objects and components: walk copies, never the live
    // lists. An object destroyed meanwhile stays alive until the end of the frame and is skipped above.
    std::vector<SceneObject*> children;
    children.reserve(_children.size());
    for (auto& c : _children) children.push_back(c.get());
    for (SceneObject* c : children) c->MarkDestroyed();
    std::vector<Behaviour*> behaviours;
    for (auto& c : _components)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
    for (Behaviour* b : behaviours) b->OnDestroy();
}

void SceneObject::Destroy() {
    if (_destroyed) return;
    MarkDestroyed();
    std::vector<std::unique_ptr<SceneObject>>& siblings = _parent ? _parent->_children : _scene->_roots;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    if (it == siblings.end()) return;
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    _parent = nullptr;
    _scene->_destroyedObjects.push_back(std::move(self));
}

}  // namespace tilewick::platform
