#pragma once

#include "platform/DrawList.h"

namespace tilewick::platform {

// Draws a frame's draw list: the SDL backend draws it, the recording backend keeps it.
class DrawBackend {
public:
    virtual ~DrawBackend() = default;
    virtual void Draw(const DrawList& list) = 0;
};

}  // namespace tilewick::platform
