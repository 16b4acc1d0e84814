#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/AppOptions.h"
#include "platform/Host.h"
#include "platform/sdl/SdlDrawBackend.h"
#include "platform/sdl/SdlScreenPolicy.h"
#include "platform/sdl/SdlTextRasterizer.h"

namespace tilewick::platform {

// What the SDL hosts share (the window's and the off-screen target's): SDL's video subsystem, the
// window SDL draws through, the renderer with its draw backend, SDL2_ttf text, the display's modes,
// and the event pump, whose keys mean what the platform's policy says. Touch-to-mouse and
// mouse-to-touch emulation are switched off, and emulated events that still arrive are dropped.
// A derived host opens the window (OpenWindow) and then the renderer (OpenRenderer) in its
// constructor; whatever was opened is given back by this class's destructor, also when that
// constructor throws. Main thread only.
class SdlHostCore : public Host {
public:
    ~SdlHostCore() override;

    void PollEvents(std::vector<InputEvent>& out) override;
    void WaitEvents(std::optional<std::chrono::milliseconds> timeout, std::vector<InputEvent>& out) override;
    void SetVSync(bool on) override;
    DrawBackend& Backend() override { return *_backend; }
    bool TakeContentLost() override { return std::exchange(_contentLost, false); }
    Image ReadPixels() override;
    TextRasterizer& Text() override { return *_text; }

protected:
    // Starts SDL's video subsystem (throws std::runtime_error naming what failed). `offscreen` picks
    // SDL's "offscreen" driver unless SDL_VIDEODRIVER names one.
    SdlHostCore(std::shared_ptr<SdlScreenPolicy> policy, TextureAtlas& atlas, bool offscreen);

    // Creates the window (throws when SDL cannot).
    void OpenWindow(const char* title, int x, int y, int width, int height, Uint32 flags);
    // Opens an accelerated renderer, or else (off-screen, `surfaceWidth` x `surfaceHeight` pixels) the
    // software renderer over a surface of that size, or else SDL's software renderer on the window;
    // then the draw backend (drawing into the window until SetTarget) and the text. Throws when no
    // renderer opens.
    void OpenRenderer(std::optional<std::pair<int, int>> surfaceSize);
    // Points the draw backend at another target texture.
    void SetTarget(SDL_Texture* target) { _backend->SetTarget(target); }

    // The screen's size in pixels.
    virtual void ScreenSize(int& width, int& height) const = 0;
    // A window event, after the core has noted what it means for the content and the modes.
    virtual void OnWindowEvent(const SDL_WindowEvent&, std::vector<InputEvent>&) {}

    // Fills the display's modes when they changed since the last time.
    void FillModes(Display& display);
    void MarkContentLost() { _contentLost = true; }
    SdlScreenPolicy& Policy() const { return *_policy; }
    SDL_Window* Window() const { return _window; }
    SDL_Renderer* Renderer() const { return _renderer; }

private:
    void StopVideo();
    void Translate(const SDL_Event& e, std::vector<InputEvent>& out);
    void Key(const SDL_Keysym& key, std::vector<InputEvent>& out);
    void Finger(const SDL_TouchFingerEvent& f, Uint32 type, std::vector<InputEvent>& out);
    // Window coordinates (points, origin top-left) to screen pixels (origin bottom-left).
    Vec2 FromWindow(int x, int y) const;
    void ReadModes();

    std::shared_ptr<SdlScreenPolicy> _policy;
    TextureAtlas& _atlas;
    bool _sdlStarted = false;
    bool _contentLost = false;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;
    std::unique_ptr<SdlDrawBackend> _backend;
    std::unique_ptr<SdlTextRasterizer> _text;
    // SDL's finger ids are arbitrary; the game sees small ones (0 or more), reused after a touch ends.
    std::vector<std::pair<SDL_FingerID, int>> _fingers;
    DisplayMode _current;
    std::vector<DisplayMode> _modes;
    bool _modesChanged = true;
};

}  // namespace tilewick::platform
