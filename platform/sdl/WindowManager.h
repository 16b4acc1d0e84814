#pragma once

#include <SDL.h>

namespace tilewick::platform {

// What the window system around an SDL window does for it.
namespace WindowManager {

// Whether a window manager is there to carry out a fullscreen request for `window`. Under X11 that
// takes a running window manager that says it supports fullscreen windows; without one the request is
// never carried out, while SDL takes it as done. Other window systems (and SDL's drivers that show
// nothing) carry it out themselves: true.
bool CarriesOutFullscreen(SDL_Window* window);

}  // namespace WindowManager
}  // namespace tilewick::platform
