#include "platform/sdl/testing/SdlEventQueue.h"

#include <SDL.h>

#include <cstring>

namespace tilewick::platform::SdlEventQueue {
namespace {

// The newest window SDL knows (ids count up within a process): the App's, in a test.
SDL_Window* NewestWindow() {
    SDL_Window* newest = nullptr;
    for (Uint32 id = 1; id < 10000; ++id) {
        if (SDL_Window* w = SDL_GetWindowFromID(id)) newest = w;
    }
    return newest;
}

bool Push(SDL_Event& e) {
    return SDL_PushEvent(&e) == 1;
}

SDL_Keycode KeyCode(Key key) {
    switch (key) {
        case Key::F11:
            return SDLK_F11;
        case Key::Return:
            return SDLK_RETURN;
        case Key::KeypadEnter:
            return SDLK_KP_ENTER;
        case Key::Escape:
            return SDLK_ESCAPE;
        case Key::Q:
            return SDLK_q;
        case Key::W:
            return SDLK_w;
        case Key::Back:
            return SDLK_AC_BACK;
    }
    return SDLK_UNKNOWN;
}

Uint16 Modifiers(uint16_t modifiers) {
    Uint16 mod = KMOD_NONE;
    if (modifiers & LeftAlt) mod |= KMOD_LALT;
    if (modifiers & RightAlt) mod |= KMOD_RALT;
    if (modifiers & LeftCtrl) mod |= KMOD_LCTRL;
    return mod;
}

}  // namespace

bool PushFinger(FingerPhase phase, int64_t finger, float x, float y, Source source) {
    SDL_Event e{};
    e.type = phase == FingerPhase::Down     ? SDL_FINGERDOWN
             : phase == FingerPhase::Motion ? SDL_FINGERMOTION
                                            : SDL_FINGERUP;
    e.tfinger.touchId = source == Source::Emulated ? SDL_MOUSE_TOUCHID : 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return Push(e);
}

bool PushMouseButton(bool down, int x, int y, Button button, Source source) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = source == Source::Emulated ? SDL_TOUCH_MOUSEID : 0;
    e.button.button = button == Button::Left ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
    e.button.x = x;
    e.button.y = y;
    return Push(e);
}

bool PushMouseMotion(int x, int y, Source source) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = source == Source::Emulated ? SDL_TOUCH_MOUSEID : 0;
    e.motion.x = x;
    e.motion.y = y;
    return Push(e);
}

bool PushKeyDown(Key key, uint16_t modifiers) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = KeyCode(key);
    e.key.keysym.mod = Modifiers(modifiers);
    return Push(e);
}

bool PushWindowExposed() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = SDL_GetWindowID(NewestWindow());
    return Push(e);
}

bool PushRenderTargetsReset() {
    SDL_Event e{};
    e.type = SDL_RENDER_TARGETS_RESET;
    return Push(e);
}

bool PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return Push(e);
}

void ShowNewestWindow(bool shown) {
    if (shown) {
        SDL_ShowWindow(NewestWindow());
    } else {
        SDL_HideWindow(NewestWindow());
    }
}

bool EmulationOff() {
    const char* touchMouse = SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS);
    const char* mouseTouch = SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS);
    return touchMouse && mouseTouch && std::strcmp(touchMouse, "0") == 0 && std::strcmp(mouseTouch, "0") == 0;
}

}  // namespace tilewick::platform::SdlEventQueue
