#pragma once

#include <vector>

#include "platform/Rect.h"

namespace tilewick::platform {

struct DisplayMode {
    int Width = 0;
    int Height = 0;
    // Refresh rate as a fraction; 0 / 1 when the system does not say.
    int RefreshNumerator = 0;
    int RefreshDenominator = 1;

    double RefreshRate() const {
        return static_cast<double>(RefreshNumerator) / static_cast<double>(RefreshDenominator);
    }
};

// The screen as the game sees it this frame: size in pixels (the drawable size on HiDPI), the safe
// area (pixels, origin bottom-left), the density in dots per inch (0 when the platform cannot report
// it, as on the desktop, so the layout scales with the window) and the display modes. Refreshed by
// the App at the start of every frame, so a resize shows in the next frame.
class Display {
public:
    int Width() const { return _width; }
    int Height() const { return _height; }
    Rect SafeArea() const { return _safeArea; }
    float Dpi() const { return _dpi; }
    const DisplayMode& CurrentMode() const { return _current; }
    const std::vector<DisplayMode>& Modes() const { return _modes; }

    // Set by the App and its host.
    void SetSize(int width, int height) {
        _width = width;
        _height = height;
    }
    void SetSafeArea(Rect safe) { _safeArea = safe; }
    void SetDpi(float dpi) { _dpi = dpi; }
    void SetModes(DisplayMode current, std::vector<DisplayMode> modes) {
        _current = current;
        _modes = std::move(modes);
    }

private:
    int _width = 0;
    int _height = 0;
    Rect _safeArea;
    float _dpi = 0.0f;
    DisplayMode _current;
    std::vector<DisplayMode> _modes;
};

}  // namespace tilewick::platform
