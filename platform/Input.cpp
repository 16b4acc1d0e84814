#include "platform/Input.h"

#include <algorithm>

namespace tilewick::platform {

Touch* Input::Find(int id) {
    for (Touch& t : _touches)
        if (t.FingerId == id) return &t;
    return nullptr;
}

void Input::BeginFrame() {
    std::erase_if(_touches, [](const Touch& t) {
        return t.Phase == TouchPhase::Ended || t.Phase == TouchPhase::Cancelled;
    });
    for (Touch& t : _touches) t.Phase = TouchPhase::Stationary;
    for (const Touch& end : _heldBackEnds)
        if (Touch* t = Find(end.FingerId)) *t = end;
    _heldBackEnds.clear();
    _mouseDown = false;
    _mouseUp = false;
}

void Input::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.Type) {
        case K::MouseDown:
            _mousePosition = e.Position;
            if (!_mouseHeld) {
                _mouseDown = true;
                _mouseHeld = true;
            }
            break;
        case K::MouseMove:
            _mousePosition = e.Position;
            break;
        case K::MouseUp:
            _mousePosition = e.Position;
            if (_mouseHeld) {
                _mouseUp = true;
                _mouseHeld = false;
            }
            break;
        case K::TouchDown: {
            if (e.Id < 0) break;
            Touch* t = Find(e.Id);
            if (t && t->Phase != TouchPhase::Ended && t->Phase != TouchPhase::Cancelled) break;
            if (t) {
                // The finger ended earlier in this frame and touches again: the new touch replaces it.
                *t = {e.Id, e.Position, TouchPhase::Began};
            } else {
                _touches.push_back({e.Id, e.Position, TouchPhase::Began});
            }
            break;
        }
        case K::TouchMove: {
            Touch* t = Find(e.Id);
            if (!t || t->Phase == TouchPhase::Ended || t->Phase == TouchPhase::Cancelled) break;
            for (const Touch& held : _heldBackEnds)
                if (held.FingerId == e.Id) return;
            t->Position = e.Position;
            if (t->Phase == TouchPhase::Stationary) t->Phase = TouchPhase::Moved;
            break;
        }
        case K::TouchUp:
        case K::TouchCancel: {
            Touch* t = Find(e.Id);
            if (!t || t->Phase == TouchPhase::Ended || t->Phase == TouchPhase::Cancelled) break;
            TouchPhase end = e.Type == K::TouchUp ? TouchPhase::Ended : TouchPhase::Cancelled;
            if (t->Phase == TouchPhase::Began) {
                bool already = std::any_of(_heldBackEnds.begin(), _heldBackEnds.end(),
                                           [&](const Touch& h) { return h.FingerId == e.Id; });
                if (!already) _heldBackEnds.push_back({e.Id, e.Position, end});
            } else {
                t->Position = e.Position;
                t->Phase = end;
            }
            break;
        }
        case K::Pause:
        case K::Resume:
        case K::FocusLost:
            CancelTouches();
            break;
        default:
            break;
    }
}

void Input::CancelTouches() {
    // A cancel changes phases only (or holds the end back a frame), never the list itself.
    for (size_t i = 0; i < _touches.size(); ++i) {
        const Touch touch = _touches[i];
        Apply(InputEvent::Make(InputEvent::Kind::TouchCancel, touch.FingerId, touch.Position));
    }
}

}  // namespace tilewick::platform
