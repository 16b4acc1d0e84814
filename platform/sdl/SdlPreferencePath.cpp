#include "platform/sdl/SdlPreferencePath.h"

#include <SDL.h>

namespace tilewick::platform {

std::filesystem::path SdlPreferencePath(std::string& problem) {
    char* path = SDL_GetPrefPath("fenwoodhale", "tilewick");
    if (path == nullptr) {
        problem = SDL_GetError();
        return {};
    }
    std::filesystem::path result(path);
    SDL_free(path);
    return result;
}

}  // namespace tilewick::platform
