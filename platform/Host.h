#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "platform/Display.h"
#include "platform/DrawBackend.h"
#include "platform/Image.h"
#include "platform/InputEvent.h"
#include "platform/TextRasterizer.h"
#include "platform/WindowPlace.h"

namespace tilewick::platform {

// What the App needs of a windowing system: the SDL2 backend implements it (platform/sdl/SdlHost).
class Host {
public:
    virtual ~Host() = default;
    // Appends the events that arrived since the last call, converted to screen pixels (origin
    // bottom-left) with small finger ids.
    virtual void PollEvents(std::vector<InputEvent>& out) = 0;
    // Blocks until an event arrives or `timeout` has passed (none: until an event arrives), then
    // appends what arrived as PollEvents does. The desktop loop waits here between frames.
    virtual void WaitEvents(std::optional<std::chrono::milliseconds> timeout,
                            std::vector<InputEvent>& out) = 0;
    // Fills size, density, display modes and the safe area (the whole screen off-screen; in a window,
    // what the platform's policy says: the desktop reports the phone-shaped PlayArea).
    virtual void QueryDisplay(Display& display) = 0;
    virtual void SetVSync(bool on) = 0;
    // Changes the screen (window or off-screen target) size in pixels.
    virtual void Resize(int width, int height) = 0;
    virtual DrawBackend& Backend() = 0;
    // False while the window is minimised or hidden (always true off-screen).
    virtual bool Visible() const = 0;
    // True once after the screen's pixels may have been lost (exposed, resized, renderer reset), so the
    // next frame is drawn even if it shows nothing new.
    virtual bool TakeContentLost() = 0;
    // Shows the frame just drawn (windowed); nothing off-screen.
    virtual void Present() = 0;
    // The window's place on the desktop; none off-screen.
    virtual std::optional<WindowPlace> Place() const = 0;
    // Desktop fullscreen (no change of display mode); nothing off-screen.
    virtual bool Fullscreen() const = 0;
    virtual void SetFullscreen(bool on) = 0;
    // Sets the window's icon; false off-screen or when it cannot be made.
    virtual bool SetIcon(const Image& icon) = 0;
    // The pixels of the frame last drawn.
    virtual Image ReadPixels() = 0;
    virtual TextRasterizer& Text() = 0;
};

}  // namespace tilewick::platform
