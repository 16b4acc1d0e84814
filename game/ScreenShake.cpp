/*
 * Offsets the layer by random points whose reach shrinks with the remaining time.
 */
#include "game/ScreenShake.h"

#include <algorithm>

#include "platform/Services.h"

namespace tilewick {

void ScreenShake::Start(float strength) {
    _time = Duration;
    _strength = std::max(_strength, strength);
}

void ScreenShake::Step(float dt) {
    if (_time <= 0) return;
    _time = std::max(0.0f, _time - dt);
    const float fraction = _time / Duration;
    // With half the time left, a quarter of the strength remains.
    const float amplitude = _strength * (fraction * fraction);
    const auto point = platform::Services::Current().Random->InsideUnitCircle();
    _layer->SetLocalPosition({amplitude * point.X, amplitude * point.Y, 0.0f});
    // The exact comparison holds because max has cut _time to 0.
    if (_time == 0) {
        _layer->SetLocalPosition({0.0f, 0.0f, 0.0f});
        _strength = 0;
    }
}

}  // namespace tilewick
