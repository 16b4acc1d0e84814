#pragma once

#include "platform/Color.h"
#include "platform/Component.h"

namespace tilewick::platform {

// An orthographic camera looking down the view axis from its object's position; the screen shows
// OrthographicSize world units from the centre to the top edge. The first active camera in tree order
// draws the world; without one, the screen is cleared to black and no world sprite is drawn.
class Camera : public Component {
public:
    // Half the visible height in world units. Set to screen height / 2 with the camera at the screen's
    // centre, one world unit is one pixel with the origin at the bottom-left corner.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float halfHeight) { _orthographicSize = halfHeight; }
    platform::Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(platform::Color color) { _background = color; }
    // Kept for the game's set-up; a 2D draw list has no depth.
    float NearClip() const { return _near; }
    float FarClip() const { return _far; }
    void SetClipPlanes(float nearClip, float farClip) {
        _near = nearClip;
        _far = farClip;
    }

private:
    float _orthographicSize = 5.0f;
    platform::Color _background{0.0f, 0.0f, 0.0f, 1.0f};
    float _near = 0.3f;
    float _far = 1000.0f;
};

}  // namespace tilewick::platform
