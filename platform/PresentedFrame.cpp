#include "platform/PresentedFrame.h"

namespace tilewick::platform {

bool PresentedFrame::Shows(const DrawList& list) const {
    return _kept && list.Width == _width && list.Height == _height && list.ClearColor == _clearColor &&
           QuadValue::SameQuads(list, _quads);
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
