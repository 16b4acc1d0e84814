#pragma once

#include "platform/DrawList.h"

namespace tilewick::platform {

// Draws a frame's draw list: the SDL backend draws it, the recording backend keeps it.
class DrawBackend {
public:
    virtual ~DrawBackend() = default;
    virtual void Draw(const DrawList& list) = 0;
    // The side of the largest atlas page it can draw from (no limit of its own by default).
    virtual int LargestPageSide() const { return NoLimit; }
    // Brings the backend's copy of a texture up to date now (what was written since copied), so that
    // the next frame drawing it has nothing to copy; a copy not made yet is made only with `make` (it
    // costs the most), for a texture whose writing is done. False while the texture has no copy here.
    // Nothing by default.
    virtual bool Prepare(const Texture& texture, bool make) {
        (void)texture;
        (void)make;
        return true;
    }

    // Makes now what frames of this size are drawn with besides the pages' copies (a layer kept
    // between frames), so that no frame the player watches pays for making it; `shown`, the frame on
    // screen if known, is drawn with it once, so that the driver's own first-use work is done too,
    // on the screen as well where `screenShownAtPresent` (what is drawn there shows only once
    // presented). Once asked, the backend leaves such things unmade while drawing and draws without
    // them instead. Nothing by default.
    virtual void PrepareFrames(int width, int height, const DrawList* shown, bool screenShownAtPresent) {
        (void)width;
        (void)height;
        (void)shown;
        (void)screenShownAtPresent;
    }

    static constexpr int NoLimit = 1 << 30;
};

}  // namespace tilewick::platform
