#pragma once

#include "platform/Component.h"
#include "platform/Wake.h"

namespace tilewick::platform {

// Game code attached to a scene object. All callbacks run on the main thread. OnCreate runs once the
// behaviour is attached (its object is reachable); OnUpdate once per frame while the object is active
// in the hierarchy, with the real time of the frame in seconds (the fixed step in headless runs);
// OnDestroy when its object is destroyed or the App shuts down; OnPause(true / false) when the
// application is paused or resumed; OnFocus when it gains or loses focus; OnBack when the back key
// (Escape on the desktop) is pressed, returning whether it took the key by cancelling something under
// way (behaviours are asked in tree order until one does). NextWake, asked after the frame, says when
// the behaviour needs its next OnUpdate: a behaviour that does not say needs every frame, while one
// that answers Never lets the loop rest until input (or another part's deadline) arrives.
class Behaviour : public Component {
public:
    virtual void OnCreate() {}
    virtual void OnUpdate(float deltaTime) { (void)deltaTime; }
    virtual void OnDestroy() {}
    virtual void OnPause(bool paused) { (void)paused; }
    virtual void OnFocus(bool focused) { (void)focused; }
    virtual bool OnBack() { return false; }
    virtual Wake NextWake() const { return Wake::Now(); }
};

}  // namespace tilewick::platform
