#include "platform/sdl/SdlHost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/DesktopWindow.h"
#include "platform/sdl/SdlDrawBackend.h"
#include "platform/sdl/SdlTextRasterizer.h"
#include "platform/sdl/WindowManager.h"

namespace tilewick::platform {

namespace {

bool ShowsNothing(const char* driver) {
    return driver == nullptr || std::string_view(driver) == "offscreen" ||
           std::string_view(driver) == "dummy";
}

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

class SdlHost : public Host {
public:
    explicit SdlHost(const AppOptions& options) : _offscreen(options.Offscreen) {
        // A constructor that throws runs no destructor: give back what was opened before rethrowing.
        try {
            Open(options);
        } catch (...) {
            Release();
            throw;
        }
    }

    ~SdlHost() override { Release(); }

    void PollEvents(std::vector<InputEvent>& out) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Translate(e, out);
    }

    void WaitEvents(std::optional<std::chrono::milliseconds> timeout, std::vector<InputEvent>& out) override {
        SDL_Event e;
        const int ms = timeout ? static_cast<int>(std::max<long long>(0, timeout->count())) : -1;
        if (SDL_WaitEventTimeout(&e, ms) == 0) return;
        Translate(e, out);
        PollEvents(out);
    }

    void QueryDisplay(Display& display) override {
        int w = 0;
        int h = 0;
        ScreenSize(w, h);
        display.SetSize(w, h);
        // An off-screen target stands for a whole phone screen; a window gets a phone-shaped play area.
        display.SetSafeArea(_offscreen ? Rect{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)}
                                       : DesktopWindow::PlayArea(w, h));
        // The desktop cannot say how large a pixel is; the layout scales with the window instead.
        display.SetDpi(0.0f);
        if (_modesChanged) {
            display.SetModes(_current, _modes);
            _modesChanged = false;
        }
    }

    void SetVSync(bool on) override { SDL_RenderSetVSync(_renderer, on ? 1 : 0); }

    void Resize(int width, int height) override {
        if (_offscreen) {
            // A size the renderer cannot make keeps the current target: a bad resize event must not
            // leave the frame without one.
            if (MakeTarget(width, height)) _backend->SetTarget(_target);
            return;
        }
        int ww = 0;
        int wh = 0;
        int pw = 0;
        int ph = 0;
        SDL_GetWindowSize(_window, &ww, &wh);
        SDL_GetRendererOutputSize(_renderer, &pw, &ph);
        double sx = pw > 0 && ww > 0 ? static_cast<double>(ww) / pw : 1.0;
        double sy = ph > 0 && wh > 0 ? static_cast<double>(wh) / ph : 1.0;
        SDL_SetWindowSize(_window, std::max(1, static_cast<int>(width * sx)),
                          std::max(1, static_cast<int>(height * sy)));
    }

    DrawBackend& Backend() override { return *_backend; }

    bool Visible() const override {
        // A window not shown yet is about to be: its first frame shows it.
        if (_offscreen || !_shown) return true;
        return (SDL_GetWindowFlags(_window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
    }

    bool TakeContentLost() override { return std::exchange(_contentLost, false); }

    void Present() override {
        if (_offscreen) return;
        SDL_RenderPresent(_renderer);
        if (!_shown) {
            SDL_ShowWindow(_window);
            _shown = true;
        }
        FitToFrame();
    }

    // The client area's place as SDL reports it, less the frame's borders: the frame's top-left, where
    // the next run's window is created (a window manager puts the frame there).
    std::optional<WindowPlace> Place() const override {
        if (_offscreen) return std::nullopt;
        if (Fullscreen()) return _windowed;
        WindowPlace place;
        int clientX = 0;
        int clientY = 0;
        SDL_GetWindowPosition(_window, &clientX, &clientY);
        SDL_GetWindowSize(_window, &place.Width, &place.Height);
        place.Borders = Borders();
        place.X = clientX - place.Borders.Left;
        place.Y = clientY - place.Borders.Top;
        return place;
    }

    bool Fullscreen() const override {
        return !_offscreen &&
               (_coversDisplay || (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
    }

    // Desktop fullscreen (the window covers its display; the display's mode stays as it is). Where no
    // window manager would carry the request out, the window itself is moved and sized to cover its
    // display (nothing frames it there), and put back when it leaves.
    void SetFullscreen(bool on) override {
        if (_offscreen || on == Fullscreen()) return;
        if (on) {
            _windowed = *Place();
            _windowed.Fullscreen = true;
        }
        if (_coversDisplay || (on && !WindowManager::CarriesOutFullscreen(_window))) {
            CoverDisplay(on);
            return;
        }
        SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }

    bool SetIcon(const Image& icon) override {
        if (_offscreen || icon.Empty()) return false;
        // SDL copies the pixels: the surface only borrows the image's for the call.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.Rgba().data()), icon.Width(),
                                               icon.Height(), 32, icon.Width() * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surface) return false;
        SDL_SetWindowIcon(_window, surface);
        SDL_FreeSurface(surface);
        return true;
    }

    Image ReadPixels() override {
        int w = 0;
        int h = 0;
        ScreenSize(w, h);
        return _backend->ReadPixels(w, h);
    }

    TextRasterizer& Text() override { return *_text; }

private:
    // The frame's borders as the window manager reports them; none without one.
    FrameBorders Borders() const {
        FrameBorders b;
        if (SDL_GetWindowBordersSize(_window, &b.Top, &b.Left, &b.Bottom, &b.Right) != 0) return {};
        return b;
    }

    // Puts the client area of `place` (frame's top-left plus borders) where it says, at its size.
    void MoveTo(const WindowPlace& place) {
        SDL_SetWindowSize(_window, place.Width, place.Height);
        SDL_SetWindowPosition(_window, place.X + place.Borders.Left, place.Y + place.Borders.Top);
    }

    // When a window manager has framed the window, or its frame changed, the minimum size leaves room
    // for the frame in the usable area, and a frame that reaches past the usable area is moved and
    // shrunk into it (on a first run the borders were not known when the window was placed).
    void FitToFrame() {
        const FrameBorders borders = Borders();
        if (borders == _frameBorders) return;
        _frameBorders = borders;
        const DisplayArea display = UsableArea(std::max(0, SDL_GetWindowDisplayIndex(_window)));
        const auto [minWidth, minHeight] = DesktopWindow::MinimumSize(display, borders);
        SDL_SetWindowMinimumSize(_window, minWidth, minHeight);
        if (Fullscreen()) return;
        const WindowPlace now = *Place();
        const WindowPlace fitted = DesktopWindow::FitInto(now, display);
        if (fitted != now) MoveTo(fitted);
    }

    // Fullscreen without a window manager: the window covers its display's whole bounds, or goes back
    // to where it was.
    void CoverDisplay(bool on) {
        _coversDisplay = on;
        if (!on) {
            MoveTo(_windowed);
            return;
        }
        SDL_Rect bounds{0, 0, 0, 0};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(_window)), &bounds) != 0) {
            _coversDisplay = false;
            return;
        }
        WindowPlace cover;
        cover.X = bounds.x;
        cover.Y = bounds.y;
        cover.Width = bounds.w;
        cover.Height = bounds.h;
        MoveTo(cover);
    }

    // The place fitted to the display that holds it; none when it lies on no display connected now.
    static std::optional<WindowPlace> OnADisplay(const WindowPlace& place) {
        std::vector<DisplayArea> displays;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) displays.push_back(UsableArea(i));
        const auto display = DesktopWindow::DisplayHolding(place, displays);
        if (!display) return std::nullopt;
        return DesktopWindow::FitInto(place, *display);
    }

    void Open(const AppOptions& options) {
        // An unset driver would fall back silently to whatever is there; off-screen means "offscreen"
        // unless the caller picked a driver (tests use "dummy" too).
        if (_offscreen && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) Fail("SDL video");
        _sdlStarted = true;
        // A window was asked for: without a display SDL may fall back to a driver that shows nothing.
        if (!_offscreen && !std::getenv("SDL_VIDEODRIVER") && ShowsNothing(SDL_GetCurrentVideoDriver())) {
            throw std::runtime_error("no display found");
        }

        // Hidden until its first frame is presented, so a restored place or size never shows as a jump.
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
        if (options.Resizable && !_offscreen) flags |= SDL_WINDOW_RESIZABLE;
        int w = std::max(1, options.Width);
        int h = std::max(1, options.Height);
        int x = SDL_WINDOWPOS_CENTERED;
        int y = SDL_WINDOWPOS_CENTERED;
        const DisplayArea display = UsableArea(0);
        // The place kept from the last run, when it lies on a display connected now.
        std::optional<WindowPlace> kept;
        // A display that reports no size leaves the window as asked, centred by the system.
        if (!_offscreen && display.Width > 0 && display.Height > 0) {
            WindowPlace place = options.FitToDisplay
                                    ? DesktopWindow::FirstPlace(display)
                                    : DesktopWindow::FitInto({display.X + (display.Width - w) / 2,
                                                              display.Y + (display.Height - h) / 2, w, h},
                                                             display);
            if (options.Place) kept = OnADisplay(*options.Place);
            if (kept) place = *kept;
            x = place.X;
            y = place.Y;
            w = place.Width;
            h = place.Height;
        }
        // A window manager puts the frame's top-left where SDL is asked to put the window.
        _window = SDL_CreateWindow(options.Title.c_str(), x, y, w, h, flags);
        if (!_window) Fail("SDL window");
        if (!_offscreen) {
            // The frame's borders are known once a window manager has framed the window; until then
            // the ones kept from the last run stand for them.
            _frameBorders = kept ? kept->Borders : FrameBorders{};
            const auto [minWidth, minHeight] = DesktopWindow::MinimumSize(display, _frameBorders);
            SDL_SetWindowMinimumSize(_window, minWidth, minHeight);
        }
        if (kept && kept->Fullscreen) SetFullscreen(true);

        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!_renderer && _offscreen) {
            // No GPU renderer: the software renderer over a surface of our own.
            _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
        }
        if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        if (!_renderer) Fail("SDL renderer");
        // Making an OpenGL renderer makes the window again, at the place it was created at.
        if (_coversDisplay) CoverDisplay(true);

        if (_offscreen && !MakeTarget(w, h)) Fail("SDL off-screen target");
        _backend = std::make_unique<SdlDrawBackend>(_renderer, _target);
        _text = std::make_unique<SdlTextRasterizer>();
        ReadModes();
    }

    void Release() {
        _text.reset();
        _backend.reset();
        if (_target) SDL_DestroyTexture(_target);
        if (_renderer) SDL_DestroyRenderer(_renderer);
        if (_surface) SDL_FreeSurface(_surface);
        if (_window) SDL_DestroyWindow(_window);
        if (_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        _target = nullptr;
        _renderer = nullptr;
        _surface = nullptr;
        _window = nullptr;
        _sdlStarted = false;
    }

    // Replaces the off-screen target; false (and the old target kept) when the new one cannot be made.
    bool MakeTarget(int width, int height) {
        const int w = std::max(1, width);
        const int h = std::max(1, height);
        SDL_Texture* target =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!target) return false;
        if (_target) SDL_DestroyTexture(_target);
        _target = target;
        _targetWidth = w;
        _targetHeight = h;
        return true;
    }

    void ScreenSize(int& w, int& h) const {
        if (_offscreen) {
            w = _targetWidth;
            h = _targetHeight;
            return;
        }
        SDL_GetRendererOutputSize(_renderer, &w, &h);
    }

    // One SDL event as the App's events (none for events the game does not use).
    void Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
        using K = InputEvent::Kind;
        switch (e.type) {
            case SDL_QUIT:
                out.push_back(InputEvent::Make(K::Quit));
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                out.push_back(InputEvent::Make(K::Pause));
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                out.push_back(InputEvent::Make(K::Resume));
                break;
            case SDL_WINDOWEVENT:
                Window(e.window, out);
                if (_shown) FitToFrame();
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat) Key(e.key.keysym, out);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                _contentLost = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Emulated from a touch despite the hint: the touch itself is reported.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                out.push_back(InputEvent::Make(e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, 0,
                                               FromWindow(e.button.x, e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                out.push_back(InputEvent::Make(K::MouseMove, 0, FromWindow(e.motion.x, e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                // Emulated from the mouse despite the hint: the mouse itself is reported.
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                Finger(e.tfinger, e.type, out);
                break;
            default:
                break;
        }
    }

    // The usable bounds of display `index` (its whole bounds where the system says no more).
    static DisplayArea UsableArea(int index) {
        SDL_Rect r{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(index, &r) != 0 || r.w <= 0 || r.h <= 0)
            SDL_GetDisplayBounds(index, &r);
        return {r.x, r.y, r.w, r.h};
    }

    // Window coordinates (points, origin top-left) to screen pixels (origin bottom-left).
    Vec2 FromWindow(int x, int y) const {
        int sw = 0;
        int sh = 0;
        ScreenSize(sw, sh);
        int ww = 0;
        int wh = 0;
        SDL_GetWindowSize(_window, &ww, &wh);
        float kx = ww > 0 ? static_cast<float>(sw) / static_cast<float>(ww) : 1.0f;
        float ky = wh > 0 ? static_cast<float>(sh) / static_cast<float>(wh) : 1.0f;
        return {static_cast<float>(x) * kx, static_cast<float>(sh) - static_cast<float>(y) * ky};
    }

    void Window(const SDL_WindowEvent& w, std::vector<InputEvent>& out) {
        using K = InputEvent::Kind;
        switch (w.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                out.push_back(InputEvent::Make(K::FocusGained));
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                out.push_back(InputEvent::Make(K::FocusLost));
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                // Out of sight (minimised, or unmapped where no window manager minimises) pauses the
                // game; back in sight resumes it.
                if (Visible() == _away) {
                    _away = !_away;
                    out.push_back(InputEvent::Make(_away ? K::Pause : K::Resume));
                }
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                _contentLost = true;
                break;
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                ReadModes();
                break;
            default:
                break;
        }
    }

    // The desktop's keys: F11 and Alt+Enter toggle fullscreen, Ctrl+Q and Ctrl+W quit, Escape is the
    // back key.
    void Key(const SDL_Keysym& key, std::vector<InputEvent>& out) {
        using K = InputEvent::Kind;
        const bool alt = (key.mod & KMOD_ALT) != 0;
        const bool ctrl = (key.mod & KMOD_CTRL) != 0;
        const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
        if (key.sym == SDLK_F11 || (alt && enter)) {
            SetFullscreen(!Fullscreen());
        } else if (ctrl && (key.sym == SDLK_q || key.sym == SDLK_w)) {
            out.push_back(InputEvent::Make(K::Quit));
        } else if (key.sym == SDLK_ESCAPE) {
            out.push_back(InputEvent::Make(K::Back));
        }
    }

    // SDL's finger ids are arbitrary; the game sees small ones (0 or more), reused after a touch ends.
    void Finger(const SDL_TouchFingerEvent& f, Uint32 type, std::vector<InputEvent>& out) {
        using K = InputEvent::Kind;
        int sw = 0;
        int sh = 0;
        ScreenSize(sw, sh);
        Vec2 p{f.x * static_cast<float>(sw), (1.0f - f.y) * static_cast<float>(sh)};
        auto it = std::find_if(_fingers.begin(), _fingers.end(),
                               [&](const auto& m) { return m.first == f.fingerId; });
        if (type == SDL_FINGERDOWN) {
            if (it != _fingers.end()) return;
            int id = 0;
            while (
                std::any_of(_fingers.begin(), _fingers.end(), [id](const auto& m) { return m.second == id; }))
                ++id;
            _fingers.emplace_back(f.fingerId, id);
            out.push_back(InputEvent::Make(K::TouchDown, id, p));
            return;
        }
        if (it == _fingers.end()) return;
        int id = it->second;
        if (type == SDL_FINGERMOTION) {
            out.push_back(InputEvent::Make(K::TouchMove, id, p));
        } else {
            out.push_back(InputEvent::Make(K::TouchUp, id, p));
            _fingers.erase(it);
        }
    }

    void ReadModes() {
        int index = SDL_GetWindowDisplayIndex(_window);
        if (index < 0) index = 0;
        auto convert = [](const SDL_DisplayMode& m) { return DisplayMode{m.w, m.h, m.refresh_rate, 1}; };
        SDL_DisplayMode m;
        _current = SDL_GetCurrentDisplayMode(index, &m) == 0 ? convert(m) : DisplayMode{};
        _modes.clear();
        int n = SDL_GetNumDisplayModes(index);
        for (int i = 0; i < n; ++i)
            if (SDL_GetDisplayMode(index, i, &m) == 0) _modes.push_back(convert(m));
        _modesChanged = true;
    }

    bool _offscreen;
    bool _sdlStarted = false;
    // The game was told it is paused because the window went out of sight.
    bool _away = false;
    bool _contentLost = false;
    bool _shown = false;
    // Fullscreen done by the window itself, with no window manager to do it.
    bool _coversDisplay = false;
    // The frame's borders the window was last fitted to.
    FrameBorders _frameBorders;
    // Where the window goes back to when it leaves fullscreen.
    WindowPlace _windowed;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;
    SDL_Texture* _target = nullptr;
    int _targetWidth = 0;
    int _targetHeight = 0;
    std::unique_ptr<SdlDrawBackend> _backend;
    std::unique_ptr<SdlTextRasterizer> _text;
    std::vector<std::pair<SDL_FingerID, int>> _fingers;
    DisplayMode _current;
    std::vector<DisplayMode> _modes;
    bool _modesChanged = true;
};

}  // namespace

std::unique_ptr<Host> CreateSdlHost(const AppOptions& options) {
    return std::make_unique<SdlHost>(options);
}

}  // namespace tilewick::platform
