#include "platform/UiNode.h"

#include <algorithm>
#include <cmath>

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/UiCanvas.h"

namespace tilewick::platform {

UiNode::~UiNode() = default;

void UiNode::Adopt(std::unique_ptr<UiNode> child, std::string name) {
    child->_canvas = _canvas;
    child->_parent = this;
    child->_name = std::move(name);
    _children.push_back(std::move(child));
}

std::string UiNode::Path() const {
    if (!_parent) return _name;
    return _parent->Path() + "/" + _name;
}

void UiNode::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    _sizeDelta = offsetMax - offsetMin;
    _anchoredPosition = {offsetMin.X + _sizeDelta.X * _pivot.X, offsetMin.Y + _sizeDelta.Y * _pivot.Y};
}

bool UiNode::ActiveInHierarchy() const {
    for (const UiNode* n = this; n; n = n->_parent)
        if (!n->_active) return false;
    return true;
}

Rect UiNode::LayoutIn(Rect p) const {
    float ax0 = p.X + _anchorMin.X * p.Width;
    float ax1 = p.X + _anchorMax.X * p.Width;
    float ay0 = p.Y + _anchorMin.Y * p.Height;
    float ay1 = p.Y + _anchorMax.Y * p.Height;
    float w = (ax1 - ax0) + _sizeDelta.X;
    float h = (ay1 - ay0) + _sizeDelta.Y;
    float px = ax0 + (ax1 - ax0) * _pivot.X + _anchoredPosition.X;
    float py = ay0 + (ay1 - ay0) * _pivot.Y + _anchoredPosition.Y;
    return {px - _pivot.X * w, py - _pivot.Y * h, w, h};
}

Rect UiNode::LayoutRect() const {
    if (!_parent) return _canvas ? _canvas->ScreenRect() : Rect{};
    return LayoutIn(_parent->LayoutRect());
}

Affine2 UiNode::LocalScaleMatrix(Rect layout) const {
    if (_scale.X == 1.0f && _scale.Y == 1.0f) return {};
    float px = layout.X + _pivot.X * layout.Width;
    float py = layout.Y + _pivot.Y * layout.Height;
    return {_scale.X, 0.0f, 0.0f, _scale.Y, px - _scale.X * px, py - _scale.Y * py};
}

Affine2 UiNode::ScreenMatrix() const {
    Affine2 above = _parent ? _parent->ScreenMatrix() : Affine2{};
    return above * LocalScaleMatrix(LayoutRect());
}

Rect UiNode::ScreenRect() const {
    Rect r = LayoutRect();
    Affine2 m = ScreenMatrix();
    Vec2 a = m.Apply(r.Min());
    Vec2 b = m.Apply(r.Max());
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::abs(b.X - a.X), std::abs(b.Y - a.Y)};
}

void UiNode::MarkDestroyed() {
    _destroyed = true;
    for (auto& c : _children) c->MarkDestroyed();
}

void UiNode::Destroy() {
    if (_destroyed) return;
    MarkDestroyed();
    if (!_parent) return;  // a canvas root goes with its canvas
    auto& siblings = _parent->_children;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    if (it == siblings.end()) return;
    std::unique_ptr<UiNode> self = std::move(*it);
    siblings.erase(it);
    _parent = nullptr;
    if (_canvas) _canvas->Object().Scene().Retire(std::move(self));
}

void UiNode::DrawTree(UiDrawContext& context, const Affine2& parentToScreen, Rect parentLayout, float alpha) {
    if (!_active) return;
    Rect layout = _parent ? LayoutIn(parentLayout) : parentLayout;
    Affine2 toScreen = parentToScreen * LocalScaleMatrix(layout);
    float a = alpha * _groupAlpha;
    Draw(context, toScreen, layout, a);
    for (auto& c : _children) c->DrawTree(context, toScreen, layout, a);
}

}  // namespace tilewick::platform
