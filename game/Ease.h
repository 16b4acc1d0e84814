#pragma once

namespace tilewick::Ease {

// Easing curves of an animation's progress t. Each clamps t to [0, 1] first and maps 0 to 0 and 1 to 1;
// all arithmetic is 32-bit float.

// 1 - (1 - t)^2: fast start, slowing down.
float OutQuad(float t);
// 1 - (1 - t)^3: faster start, longer settle.
float OutCubic(float t);
// t^2: slow start, speeding up.
float InQuad(float t);
// Overshoots above 1 before settling; with overshoot 2.2 it peaks near 1.15 at t = 0.54. Overshoot 0 gives
// OutCubic.
float OutBack(float t, float overshoot);

}  // namespace tilewick::Ease
