#include "platform/PresentedFrame.h"

namespace tilewick::platform {

bool PresentedFrame::Shows(const DrawList& list) const {
    if (!_kept || list.Width != _width || list.Height != _height || !(list.ClearColor == _clearColor) ||
        list.Quads.size() != _quads.size())
        return false;
    for (size_t i = 0; i < _quads.size(); ++i) {
        if (!(QuadValue::Of(list.Quads[i]) == _quads[i])) return false;
    }
    return true;
}

void PresentedFrame::Keep(const DrawList& list) {
    _kept = true;
    _width = list.Width;
    _height = list.Height;
    _clearColor = list.ClearColor;
    // Keeps its capacity from frame to frame: no allocation once the busiest frame has been seen.
    _quads.clear();
    for (const DrawQuad& q : list.Quads) _quads.push_back(QuadValue::Of(q));
}

}  // namespace tilewick::platform
