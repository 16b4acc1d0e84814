// Preloaded into a program (LD_PRELOAD) to end it the moment its first frame is on screen: the first
// SDL_RenderPresent runs and the process exits at once with status 0, so whoever started it reads
// exec to first present off its exit.
#include <dlfcn.h>
#include <unistd.h>

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    const auto present = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (present) present(renderer);
    _exit(present ? 0 : 3);
}
