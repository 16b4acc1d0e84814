#include "platform/LayerPlan.h"

#include <algorithm>

namespace tilewick::platform {

size_t LayerPlan::SameAsLastFrame(const DrawList& list) {
    size_t same = 0;
    if (SameTarget(list)) {
        const size_t common = std::min(_last.size(), list.Quads.size());
        while (same < common && QuadValue::Of(list.Quads[same]) == _last[same]) ++same;
    }
    _width = list.Width;
    _height = list.Height;
    _clearColor = list.ClearColor;
    // Keeps their capacity from frame to frame: no allocation once the busiest frame has been seen.
    _last.resize(list.Quads.size());
    _stillSince.resize(list.Quads.size());
    for (size_t i = same; i < list.Quads.size(); ++i) {
        _last[i] = QuadValue::Of(list.Quads[i]);
        _stillSince[i] = _frame;
    }
    return same;
}

size_t LayerPlan::StillFor(long long frames) const {
    // _stillSince never falls along the list: a quad is still only as long as those before it.
    size_t n = 0;
    while (n < _stillSince.size() && _frame - _stillSince[n] >= frames) ++n;
    return n;
}

double LayerPlan::AreaOf(const DrawList& list, size_t begin, size_t end) {
    double area = 0.0;
    for (size_t i = begin; i < end; ++i) area += list.Quads[i].Area();
    return area;
}

bool LayerPlan::WorthALayer(const DrawList& list, size_t quads, PixelReach& reach) {
    reach.Reset(list.Width, list.Height);
    for (size_t i = 0; i < quads; ++i) reach.Add(list.Quads[i]);
    return reach.Pixels() > 0 && static_cast<double>(reach.Pixels()) < AreaOf(list, 0, quads);
}

bool LayerPlan::GrowingPays(const DrawList& list, size_t quads) const {
    PixelReach reach;
    if (!WorthALayer(list, quads, reach)) return false;
    const double saved = AreaOf(list, _layered, quads);
    const double drawing = AreaOf(list, 0, quads) + static_cast<double>(reach.Pixels());
    return saved * static_cast<double>(GrowAfterFrames) >= drawing;
}

bool LayerPlan::Adopt(const DrawList& list) {
    if (list.Quads.empty() || !SameTarget(list) || !QuadValue::SameQuads(list, _last)) return false;
    _layered = list.Quads.size();
    _layerFrame = _frame;
    return true;
}

LayerPlan::Step LayerPlan::Plan(const DrawList& list) {
    ++_frame;
    const size_t same = SameAsLastFrame(list);
    // Right while none of its quads changed since it was drawn.
    const bool layerRight =
        _layered > 0 && _layered <= _stillSince.size() && _stillSince[_layered - 1] <= _layerFrame;
    size_t wanted = 0;
    if (layerRight) {
        const size_t longStill = StillFor(GrowAfterFrames);
        wanted = longStill > _layered && GrowingPays(list, longStill) ? longStill : _layered;
    } else {
        wanted = same;
    }
    PixelReach reach;
    if (!WorthALayer(list, wanted, reach)) {
        _layered = 0;
        return {};
    }
    const bool redraw = !layerRight || wanted != _layered;
    if (redraw) {
        _layered = wanted;
        _layerFrame = _frame;
    }
    return {_layered, redraw, reach};
}

}  // namespace tilewick::platform
