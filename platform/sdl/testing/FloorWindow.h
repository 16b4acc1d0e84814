#pragma once

struct SDL_Window;
struct SDL_Renderer;

namespace tilewick::platform {

// The floor the game's frames and start-up are measured against: an SDL window and renderer made
// with the desktop host's flags (hidden until the first present, resizable, high-DPI aware; an
// accelerated renderer with render targets, vertical sync off, as the game boots), whose frames only
// read the events, clear and present. Main thread only.
class FloorWindow {
public:
    // Throws std::runtime_error when SDL gives no window or renderer.
    FloorWindow(int width, int height);
    ~FloorWindow();
    FloorWindow(const FloorWindow&) = delete;
    FloorWindow& operator=(const FloorWindow&) = delete;

    // One frame; false once the window was asked to close.
    bool Frame();

private:
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    bool _shown = false;
};

}  // namespace tilewick::platform
