#pragma once

#include <optional>

#include "platform/Rect.h"
#include "platform/Vec2.h"

namespace tilewick::platform {

// One event of the host, or injected by a test or a tool (App::Inject) without going through SDL.
// Positions are screen pixels, origin bottom-left, y up.
struct InputEvent {
    enum class Kind {
        MouseDown,  // primary button pressed at Position
        MouseMove,
        MouseUp,    // primary button released at Position
        TouchDown,  // finger Id (0 or more) touches at Position
        TouchMove,
        TouchUp,
        TouchCancel,  // the system took the touch away
        Pause,
        Resume,
        FocusLost,
        FocusGained,
        Resize,  // screen becomes Width x Height pixels; SafeArea, when set, replaces the safe area
        Quit,
        Back,  // the back key (Escape on the desktop): cancels what is under way, else leaves fullscreen
    };

    Kind Type = Kind::MouseMove;
    int Id = 0;
    Vec2 Position;
    int Width = 0;
    int Height = 0;
    std::optional<Rect> SafeArea;

    static InputEvent Make(Kind type, int id = 0, Vec2 position = {}) {
        InputEvent e;
        e.Type = type;
        e.Id = id;
        e.Position = position;
        return e;
    }
    static InputEvent MakeResize(int width, int height, std::optional<Rect> safeArea = std::nullopt) {
        InputEvent e;
        e.Type = Kind::Resize;
        e.Width = width;
        e.Height = height;
        e.SafeArea = safeArea;
        return e;
    }
};

}  // namespace tilewick::platform
