// The empty page the web game's start is measured against: SDL's window and renderer over the page's
// canvas, made as the desktop floor makes them (the game's own flags), and one cleared frame presented
// from the browser's main loop, as the game presents its first, then marked on the page's timeline the
// way the game marks its own first frame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/sdl/testing/FloorWindow.h"
#include "platform/web/Page.h"

namespace {

void Frame(void* data) {
    static_cast<tilewick::platform::FloorWindow*>(data)->Frame();
    tilewick::web::MarkFirstFrame();
    emscripten_cancel_main_loop();
}

}  // namespace

int main() {
    double width = 0;
    double height = 0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    auto* floor = new tilewick::platform::FloorWindow(static_cast<int>(width), static_cast<int>(height));
    emscripten_set_main_loop_arg(Frame, floor, 0, EM_FALSE);
    return 0;
}
