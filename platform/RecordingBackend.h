#pragma once

#include "platform/DrawBackend.h"

namespace tilewick::platform {

// Keeps each frame's draw list instead of drawing it (tests, the frame benchmark). Reuses its storage,
// so recording a frame of the same size allocates nothing.
class RecordingBackend : public DrawBackend {
public:
    void Draw(const DrawList& list) override;

    // The last frame drawn; texture pointers in it are only valid until textures are destroyed.
    const DrawList& LastFrame() const { return _last; }
    int FramesDrawn() const { return _frames; }

private:
    DrawList _last;
    int _frames = 0;
};

}  // namespace tilewick::platform
