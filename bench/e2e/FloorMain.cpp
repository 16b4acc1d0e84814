// The floor program: the desktop host's window and renderer, clearing and presenting until closed.
// Takes the window's size in points: tilewick-floor WIDTH HEIGHT.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/sdl/testing/FloorWindow.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tilewick-floor WIDTH HEIGHT\n");
        return 2;
    }
    try {
        tilewick::platform::FloorWindow window(std::atoi(argv[1]), std::atoi(argv[2]));
        while (window.Frame()) {
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tilewick-floor: %s\n", e.what());
        return 1;
    }
    return 0;
}
