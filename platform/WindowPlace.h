#pragma once

namespace tilewick::platform {

// The widths of the frame a window manager draws around a window's client area (title bar on top),
// in the desktop's points; all 0 where no window manager decorates the window.
struct FrameBorders {
    int Top = 0;
    int Left = 0;
    int Bottom = 0;
    int Right = 0;

    friend bool operator==(const FrameBorders&, const FrameBorders&) = default;
};

// A window's place on the desktop, in the desktop's points (origin top-left of the virtual screen,
// y down, as window systems count): the top-left corner of its frame (where a window manager puts a
// new window), the size of its client area, the frame's borders around it, and whether it is
// fullscreen. The client area lies at X + Borders.Left, Y + Borders.Top. Out of fullscreen this is the
// window; in fullscreen, the place it returns to.
struct WindowPlace {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool Fullscreen = false;
    FrameBorders Borders = {};

    // The frame's outer size.
    int FrameWidth() const { return Width + Borders.Left + Borders.Right; }
    int FrameHeight() const { return Height + Borders.Top + Borders.Bottom; }

    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// A display's usable area (without panels and docks), in the same points as WindowPlace.
struct DisplayArea {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

}  // namespace tilewick::platform
