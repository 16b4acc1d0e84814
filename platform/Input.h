#pragma once

#include <vector>

#include "platform/InputEvent.h"
#include "platform/Vec2.h"

namespace tilewick::platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int FingerId = 0;  // 0 or more, reused after the touch ends
    Vec2 Position;     // screen pixels, origin bottom-left, y up
    TouchPhase Phase = TouchPhase::Began;
};

// The pointer state of one frame: every touch with its phase and the mouse with its primary button.
// Touches and the mouse are separate: neither is made up from the other. Fed by the App at the start
// of each frame (BeginFrame, then the frame's events in order); game code only reads it.
//
// A touch that begins and ends within one frame is reported as began in that frame and ended in the
// next, so neither edge is lost. Mouse presses and releases within one frame report both edges.
class Input {
public:
    size_t TouchCount() const { return _touches.size(); }
    const Touch& GetTouch(size_t index) const { return _touches[index]; }
    const std::vector<Touch>& Touches() const { return _touches; }

    Vec2 MousePosition() const { return _mousePosition; }
    bool MouseDown() const { return _mouseDown; }  // went down this frame
    bool MouseHeld() const { return _mouseHeld; }  // is down now
    bool MouseUp() const { return _mouseUp; }      // went up this frame

    // Ends the previous frame: ended and cancelled touches go, the others become stationary, the mouse
    // edges clear, and ends held back from the previous frame are applied.
    void BeginFrame();
    // Applies one pointer event. Events for unknown touches, a second press of a held finger or button
    // and releases without a press are ignored. A pause, a resume or a focus loss cancels every touch
    // in progress: the system may never deliver their releases, and a touch that never ends would
    // hold the mouse off for good. Other kinds are ignored.
    void Apply(const InputEvent& event);

private:
    Touch* Find(int id);
    void CancelTouches();

    std::vector<Touch> _touches;
    std::vector<Touch> _heldBackEnds;
    Vec2 _mousePosition;
    bool _mouseDown = false;
    bool _mouseHeld = false;
    bool _mouseUp = false;
};

}  // namespace tilewick::platform
