#pragma once

#include <vector>

#include "platform/Color.h"
#include "platform/DrawList.h"
#include "platform/QuadValue.h"

namespace tilewick::platform {

// What the frame on screen shows, kept so that a frame whose draw list would show exactly the same is
// neither drawn nor presented (quads compared as QuadValue does). Main thread only.
class PresentedFrame {
public:
    // Whether `list` would draw what is on screen (false when nothing is kept).
    bool Shows(const DrawList& list) const;
    // `list` has just been presented.
    void Keep(const DrawList& list);
    // The screen's content is gone (exposed, resized, a lost renderer): the next frame is drawn.
    void Forget() { _kept = false; }

private:
    bool _kept = false;
    int _width = 0;
    int _height = 0;
    Color _clearColor;
    std::vector<QuadValue> _quads;
};

}  // namespace tilewick::platform
