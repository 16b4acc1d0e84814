#pragma once

#include "platform/SceneObject.h"

namespace tilewick {

// Shakes one layer (the world: board and effects; the tray and the HUD stay still) by a random offset
// each frame that fades out quadratically over Duration. Offsets come from the platform's general
// random source. Main thread only.
class ScreenShake {
public:
    // Seconds.
    static constexpr float Duration = 0.2f;

    explicit ScreenShake(platform::SceneObject& layer) : _layer(&layer) {}

    // Restarts the shake at full length, never weaker than a running one; strength in pixels.
    void Start(float strength);
    // Advances by dt seconds and moves the layer; at the end it is back at the origin.
    void Step(float dt);
    bool Running() const { return _time > 0; }

private:
    platform::SceneObject* _layer;
    float _time = 0;      // s, remaining
    float _strength = 0;  // px, amplitude
};

}  // namespace tilewick
