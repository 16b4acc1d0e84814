#pragma once

#include <cstddef>
#include <vector>

#include "platform/Color.h"
#include "platform/DrawList.h"
#include "platform/PixelReach.h"
#include "platform/QuadValue.h"

namespace tilewick::platform {

// Decides, frame by frame, which quads a backend draws from a layer it keeps (a screen-sized picture of
// the first quads of an earlier frame) instead of drawing them again. A draw list goes back to front,
// so the part of a frame that did not move is the longest run of quads at the start of its list that
// equals the one before: the background, the board, the pieces at rest. The layer holds such a run;
// the frame copies it in one pass without blending (the very pixels those quads drew) and draws the
// rest of its list over it. Only the pixels those quads reach are copied; the rest of the screen is
// the clear colour in the layer too, and is cleared.
//
// A run is taken into the layer once it has stood still for a frame, so that a frame whose start keeps
// changing is drawn once, not twice. While the layer stays right it is kept; it grows to hold more
// only once those quads too have stood still for GrowAfterFrames, so that something that moves every
// few frames (the drop's shadow under a dragged piece) stays out of it rather than have it drawn anew
// each time, and only when drawing it again pays within as many frames: a few small quads settling one
// by one do not have it drawn again for each. A copy that would cover more pixels than its quads do is not
// worth it: those frames draw everything. Main thread only.
class LayerPlan {
public:
    static constexpr long long GrowAfterFrames = 30;

    struct Step {
        // The first quads of the list, shown by copying the layer (0: draw the whole list).
        size_t Layered = 0;
        // Those quads are to be drawn into the layer first: it holds something else, or nothing.
        bool Redraw = false;
        // The pixels those quads reach, which the copy covers.
        PixelReach Reach;
    };

    // The step for the frame `list` draws. Each call is one frame drawn.
    Step Plan(const DrawList& list);
    // The layer's pixels are gone (or it could not be made): the next frame that can use one draws it.
    void Forget() { _layered = 0; }
    // The layer now holds the whole of `list`, drawn outside a frame; true when that is the last frame
    // planned, which the layer then stands for as if that frame had drawn it. Otherwise nothing changes.
    bool Adopt(const DrawList& list);

private:
    // Whether `list` is drawn at the last frame's size over its clear colour.
    bool SameTarget(const DrawList& list) const {
        return list.Width == _width && list.Height == _height && list.ClearColor == _clearColor;
    }
    // How many quads at the start of `list` equal the last frame's (0 when its size or clear colour
    // differ); the last frame becomes `list`.
    size_t SameAsLastFrame(const DrawList& list);
    // The longest run of quads at the start of the last frame that has not changed for `frames` frames.
    size_t StillFor(long long frames) const;
    // The pixels the first `quads` quads of `list` reach, and whether copying them costs less than
    // drawing those quads.
    static bool WorthALayer(const DrawList& list, size_t quads, PixelReach& reach);
    // Whether a layer of the first `quads` quads, drawn now, saves within GrowAfterFrames frames the
    // pixels drawing it costs.
    bool GrowingPays(const DrawList& list, size_t quads) const;
    static double AreaOf(const DrawList& list, size_t begin, size_t end);

    long long _frame = 0;
    int _width = 0;
    int _height = 0;
    Color _clearColor;
    std::vector<QuadValue> _last;
    // For each quad of the last frame: the frame since which it and every quad before it are unchanged.
    std::vector<long long> _stillSince;
    size_t _layered = 0;        // quads the layer holds
    long long _layerFrame = 0;  // the frame it was drawn in
};

}  // namespace tilewick::platform
