#pragma once

#include <cstdint>

namespace tilewick::platform {

// What a window system would put on SDL's own event queue, for tests that drive the SDL hosts the
// way the window system does (so that they need no SDL header themselves). Every push answers false
// when SDL refuses the event. Main thread, except PushQuit, which SDL takes from any thread.
namespace SdlEventQueue {

// Where a pointer event comes from: the device itself, or SDL's emulation of it from the other one
// (a mouse made up from a touch, a touch made up from the mouse).
enum class Source { Device, Emulated };
enum class FingerPhase { Down, Motion, Up };
enum class Button { Left, Right };
// The keys the platforms' policies give a meaning to.
enum class Key { F11, Return, KeypadEnter, Escape, Q, W, Back };
// Modifier flags of a key press.
inline constexpr uint16_t NoModifier = 0;
inline constexpr uint16_t LeftAlt = 1 << 0;
inline constexpr uint16_t RightAlt = 1 << 1;
inline constexpr uint16_t LeftCtrl = 1 << 2;

// A finger of touch device 1 at x, y (0..1 of the window, from the top left).
bool PushFinger(FingerPhase phase, int64_t finger, float x, float y, Source source = Source::Device);
// A mouse button going down or up at x, y (window points from the top left).
bool PushMouseButton(bool down, int x, int y, Button button = Button::Left, Source source = Source::Device);
bool PushMouseMotion(int x, int y, Source source = Source::Device);
bool PushKeyDown(Key key, uint16_t modifiers = NoModifier);
// The newest window's content was exposed (it must be drawn again).
bool PushWindowExposed();
// The renderer lost what its render targets held (as a GPU reset does).
bool PushRenderTargetsReset();
// The window system asks the app to close.
bool PushQuit();
// Hides or shows the newest window, as minimising or unmapping it does.
void ShowNewestWindow(bool shown);
// Whether SDL was told to make up no mouse events from touches and no touches from the mouse.
bool EmulationOff();

}  // namespace SdlEventQueue
}  // namespace tilewick::platform
