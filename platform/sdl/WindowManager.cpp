#include "platform/sdl/WindowManager.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>
#endif

namespace tilewick::platform::WindowManager {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// A window that went away between two requests is an error Xlib would end the process for; here it
// only means that no window manager is there.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

// The 32-bit items of `property` on `window` when it holds items of `type` (at most `most` of them);
// none otherwise.
std::vector<unsigned long> Items(Display* display, Window window, Atom property, Atom type, long most) {
    Atom held = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, property, 0, most, False, type, &held, &format, &count, &after,
                           &data) == Success &&
        held == type && format == 32 && data) {
        // Xlib hands 32-bit items over as longs.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data) XFree(data);
    return items;
}

// The window named by `property` on `window` (a single WINDOW value), or None.
Window WindowProperty(Display* display, Window window, Atom property) {
    const std::vector<unsigned long> items = Items(display, window, property, XA_WINDOW, 1);
    return items.size() == 1 ? static_cast<Window>(items[0]) : None;
}

// Whether the root's list of supported hints holds `hint`.
bool Supports(Display* display, Window root, Atom hint) {
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const std::vector<unsigned long> atoms = Items(display, root, supported, XA_ATOM, 4096);
    return std::find(atoms.begin(), atoms.end(), hint) != atoms.end();
}

// A running window manager of today's kind names a window of its own on the root, and that window
// names itself; a stale name left by one that has gone does not.
bool FullscreenManaged(Display* display) {
    const Window root = DefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    XSync(display, False);
    const auto previous = XSetErrorHandler(IgnoreError);
    const Window child = WindowProperty(display, root, check);
    const bool running = child != None && WindowProperty(display, child, check) == child;
    XSync(display, False);
    XSetErrorHandler(previous);
    return running && Supports(display, root, XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
}

}  // namespace
#endif

bool CarriesOutFullscreen(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        return FullscreenManaged(info.info.x11.display);
    }
#else
    (void)window;
#endif
    return true;
}

}  // namespace tilewick::platform::WindowManager
