#include "platform/sdl/testing/FloorWindow.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace tilewick::platform {

FloorWindow::FloorWindow(int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
    const Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    _window = SDL_CreateWindow("Tilewick floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (_window)
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!_renderer) {
        const std::string error = SDL_GetError();
        if (_window) SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("SDL window or renderer: " + error);
    }
    SDL_RenderSetVSync(_renderer, 0);
}

FloorWindow::~FloorWindow() {
    SDL_DestroyRenderer(_renderer);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool FloorWindow::Frame() {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT) open = false;
    SDL_SetRenderDrawColor(_renderer, 16, 18, 32, 255);
    SDL_RenderClear(_renderer);
    SDL_RenderPresent(_renderer);
    if (!_shown) {
        SDL_ShowWindow(_window);
        _shown = true;
    }
    return open;
}

}  // namespace tilewick::platform
