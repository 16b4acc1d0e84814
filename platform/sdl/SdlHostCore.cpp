#include "platform/sdl/SdlHostCore.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tilewick::platform {
namespace {

bool ShowsNothing(const char* driver) {
    return driver == nullptr || std::string_view(driver) == "offscreen" ||
           std::string_view(driver) == "dummy";
}

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

SdlHostCore::SdlHostCore(std::shared_ptr<SdlScreenPolicy> policy, TextureAtlas& atlas, bool offscreen)
    : _policy(std::move(policy)), _atlas(atlas) {
    // An unset driver would fall back silently to whatever is there; off-screen means "offscreen"
    // unless the caller picked a driver (tests use "dummy" too).
    if (offscreen && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) Fail("SDL video");
    _sdlStarted = true;
    // A window was asked for: without a display SDL may fall back to a driver that shows nothing.
    if (!offscreen && !std::getenv("SDL_VIDEODRIVER") && ShowsNothing(SDL_GetCurrentVideoDriver())) {
        StopVideo();
        throw std::runtime_error("no display found");
    }
}

SdlHostCore::~SdlHostCore() {
    _text.reset();
    _backend.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    if (_window) SDL_DestroyWindow(_window);
    StopVideo();
}

void SdlHostCore::StopVideo() {
    if (_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    _sdlStarted = false;
}

void SdlHostCore::OpenWindow(const char* title, int x, int y, int width, int height, Uint32 flags) {
    _window = SDL_CreateWindow(title, x, y, width, height, flags);
    if (!_window) Fail("SDL window");
}

void SdlHostCore::OpenRenderer(std::optional<std::pair<int, int>> surfaceSize) {
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!_renderer && surfaceSize) {
        // No GPU renderer: the software renderer over a surface of our own.
        _surface = SDL_CreateRGBSurfaceWithFormat(0, surfaceSize->first, surfaceSize->second, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
    }
    if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) Fail("SDL renderer");
    _backend = std::make_unique<SdlDrawBackend>(_renderer, nullptr);
    _text = std::make_unique<SdlTextRasterizer>(_atlas);
    ReadModes();
}

void SdlHostCore::PollEvents(std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, out);
}

void SdlHostCore::WaitEvents(std::optional<std::chrono::milliseconds> timeout, std::vector<InputEvent>& out) {
    SDL_Event e;
    const int ms = timeout ? static_cast<int>(std::max<long long>(0, timeout->count())) : -1;
    if (SDL_WaitEventTimeout(&e, ms) == 0) return;
    Translate(e, out);
    PollEvents(out);
}

void SdlHostCore::SetVSync(bool on) {
    SDL_RenderSetVSync(_renderer, on ? 1 : 0);
}

Image SdlHostCore::ReadPixels() {
    int w = 0;
    int h = 0;
    ScreenSize(w, h);
    return _backend->ReadPixels(w, h);
}

void SdlHostCore::FillModes(Display& display) {
    if (!_modesChanged) return;
    display.SetModes(_current, _modes);
    _modesChanged = false;
}

void SdlHostCore::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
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
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                _contentLost = true;
            if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) ReadModes();
            OnWindowEvent(e.window, out);
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat) Key(e.key.keysym, out);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            _contentLost = true;
            _backend->ForgetLayer();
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

void SdlHostCore::Key(const SDL_Keysym& key, std::vector<InputEvent>& out) {
    using K = InputEvent::Kind;
    switch (_policy->Meaning(key.sym, key.mod)) {
        case SdlScreenPolicy::Key::ToggleFullscreen:
            SetFullscreen(!Fullscreen());
            break;
        case SdlScreenPolicy::Key::Quit:
            out.push_back(InputEvent::Make(K::Quit));
            break;
        case SdlScreenPolicy::Key::Back:
            out.push_back(InputEvent::Make(K::Back));
            break;
        case SdlScreenPolicy::Key::None:
            break;
    }
}

Vec2 SdlHostCore::FromWindow(int x, int y) const {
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

void SdlHostCore::Finger(const SDL_TouchFingerEvent& f, Uint32 type, std::vector<InputEvent>& out) {
    using K = InputEvent::Kind;
    int sw = 0;
    int sh = 0;
    ScreenSize(sw, sh);
    Vec2 p{f.x * static_cast<float>(sw), (1.0f - f.y) * static_cast<float>(sh)};
    auto it =
        std::find_if(_fingers.begin(), _fingers.end(), [&](const auto& m) { return m.first == f.fingerId; });
    if (type == SDL_FINGERDOWN) {
        if (it != _fingers.end()) return;
        int id = 0;
        while (std::any_of(_fingers.begin(), _fingers.end(), [id](const auto& m) { return m.second == id; }))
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

void SdlHostCore::ReadModes() {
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

}  // namespace tilewick::platform
