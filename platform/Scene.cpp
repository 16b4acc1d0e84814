#include "platform/Scene.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/SpriteGeometry.h"
#include "platform/SpriteRenderer.h"
#include "platform/UiCanvas.h"
#include "platform/UiNode.h"

namespace tilewick::platform {

namespace {

const SceneObject* FindIn(const SceneObject& o, const std::string& name) {
    if (o.Name() == name) return &o;
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (const SceneObject* f = FindIn(o.Child(i), name)) return f;
    return nullptr;
}

template <class F>
void Walk(SceneObject& o, bool activeOnly, F& f) {
    if (activeOnly && !o.Active()) return;
    f(o);
    for (size_t i = 0; i < o.ChildCount(); ++i) Walk(o.Child(i), activeOnly, f);
}

}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
    Clear();
}

SceneObject& Scene::CreateObject(std::string name) {
    _roots.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, nullptr, std::move(name))));
    return *_roots.back();
}

SceneObject* Scene::Find(const std::string& name) const {
    for (const auto& r : _roots)
        if (const SceneObject* f = FindIn(*r, name)) return const_cast<SceneObject*>(f);
    return nullptr;
}

template <class F>
void Scene::ForEachBehaviour(F&& call) {
    _behaviours.clear();
    auto collect = [this](SceneObject& o) {
        for (size_t i = 0; i < o.ComponentCount(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(&o.ComponentAt(i))) _behaviours.push_back(b);
    };
    for (auto& r : _roots) Walk(*r, true, collect);
    // The pass may destroy objects; their memory lives until FlushDestroyed, so the flag is safe to read.
    std::vector<Behaviour*> snapshot;
    snapshot.swap(_behaviours);
    for (Behaviour* b : snapshot)
        if (!b->Object().Destroyed() && b->Object().ActiveInHierarchy()) call(*b);
    snapshot.swap(_behaviours);
}

void Scene::Update(float deltaTime) {
    ForEachBehaviour([deltaTime](Behaviour& b) { b.OnUpdate(deltaTime); });
}

void Scene::Pause(bool paused) {
    ForEachBehaviour([paused](Behaviour& b) { b.OnPause(paused); });
}

void Scene::Focus(bool focused) {
    ForEachBehaviour([focused](Behaviour& b) { b.OnFocus(focused); });
}

bool Scene::Back() {
    bool taken = false;
    ForEachBehaviour([&taken](Behaviour& b) { taken = taken || b.OnBack(); });
    return taken;
}

Wake Scene::NextWake() {
    Wake wake = Wake::Never();
    ForEachBehaviour([&wake](Behaviour& b) { wake = Sooner(wake, b.NextWake()); });
    return wake;
}

void Scene::BuildDrawList(DrawList& list) {
    int width = static_cast<int>(_screenSize.X);
    int height = static_cast<int>(_screenSize.Y);
    Camera* camera = nullptr;
    _renderers.clear();
    _canvases.clear();

    // Depth first with the parent's world matrix passed down.
    struct Visitor {
        Scene& S;
        Camera*& Cam;
        void Visit(SceneObject& o, const Affine2& parent) {
            if (!o.Active()) return;
            Affine2 world = parent * o.LocalMatrix();
            for (size_t i = 0; i < o.ComponentCount(); ++i) {
                Component& c = o.ComponentAt(i);
                if (auto* r = dynamic_cast<SpriteRenderer*>(&c)) {
                    if (r->Enabled() && r->Sprite() && !r->Sprite()->Destroyed())
                        S._renderers.emplace_back(r, world);
                } else if (auto* canvas = dynamic_cast<UiCanvas*>(&c)) {
                    S._canvases.push_back(canvas);
                } else if (auto* cam = dynamic_cast<Camera*>(&c)) {
                    if (!Cam) Cam = cam;
                }
            }
            for (size_t i = 0; i < o.ChildCount(); ++i) Visit(o.Child(i), world);
        }
    };
    Visitor visitor{*this, camera};
    for (auto& r : _roots) visitor.Visit(*r, Affine2{});

    list.Reset(width, height, camera ? camera->BackgroundColor() : Color{0.0f, 0.0f, 0.0f, 1.0f});

    if (camera && camera->OrthographicSize() > 0.0f && height > 0) {
        // World to screen: the camera's position at the screen's centre, 2 x OrthographicSize units tall.
        float k = static_cast<float>(height) / (2.0f * camera->OrthographicSize());
        Vec2 c = camera->Object().WorldPosition().XY();
        Affine2 view{k,
                     0.0f,
                     0.0f,
                     k,
                     static_cast<float>(width) / 2.0f - k * c.X,
                     static_cast<float>(height) / 2.0f - k * c.Y};
        std::sort(_renderers.begin(), _renderers.end(), [](const auto& a, const auto& b) {
            if (a.first->SortingOrder() != b.first->SortingOrder())
                return a.first->SortingOrder() < b.first->SortingOrder();
            return a.first->CreationIndex() < b.first->CreationIndex();
        });
        for (auto& [r, world] : _renderers) {
            Color tint = r->Color();
            if (tint.A <= 0.0f) continue;
            const Sprite& sprite = *r->Sprite();
            Affine2 toScreen = view * world;
            if (r->DrawMode() == SpriteDrawMode::Sliced) {
                Rect local = SpriteGeometry::AroundPivot(sprite, r->Size());
                SpriteGeometry::AddSliced(list, sprite, toScreen, local, 1.0f / sprite.PixelsPerUnit(), tint,
                                          r);
            } else {
                Rect local = SpriteGeometry::AroundPivot(sprite, sprite.Size());
                SpriteGeometry::AddSimple(list, sprite, toScreen, local, tint, r);
            }
        }
    }

    std::sort(_canvases.begin(), _canvases.end(), [](const UiCanvas* a, const UiCanvas* b) {
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        return a->CreationIndex() < b->CreationIndex();
    });
    for (UiCanvas* canvas : _canvases) {
        UiDrawContext context{list, _text, canvas->ReferencePixelsPerUnit()};
        canvas->AddToDrawList(context);
    }
}

void Scene::Retire(std::unique_ptr<UiNode> node) {
    _destroyedNodes.push_back(std::move(node));
}

void Scene::FlushDestroyed() {
    // Freeing may destroy more (a behaviour's destructor dropping objects); loop until settled.
    while (!_destroyedObjects.empty() || !_destroyedNodes.empty()) {
        auto objects = std::move(_destroyedObjects);
        auto nodes = std::move(_destroyedNodes);
        _destroyedObjects.clear();
        _destroyedNodes.clear();
        nodes.clear();
        objects.clear();
    }
}

void Scene::Clear() {
    while (!_roots.empty()) _roots.back()->Destroy();
    FlushDestroyed();
}

}  // namespace tilewick::platform
