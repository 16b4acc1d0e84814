#include "platform/sdl/WindowFit.h"

#include <algorithm>

namespace tilewick::platform::WindowFit {
namespace {

// The largest client area whose frame fits the display (at least one point each way).
std::pair<int, int> LargestClient(const DisplayArea& display, const FrameBorders& borders) {
    return {std::max(1, display.Width - borders.Left - borders.Right),
            std::max(1, display.Height - borders.Top - borders.Bottom)};
}

}  // namespace

std::pair<int, int> MinimumSize(const DisplayArea& display, const FrameBorders& borders) {
    const auto [largestWidth, largestHeight] = LargestClient(display, borders);
    return {std::min(MinWidth, largestWidth), std::min(MinHeight, largestHeight)};
}

WindowPlace FitInto(WindowPlace place, const DisplayArea& display) {
    const auto [largestWidth, largestHeight] = LargestClient(display, place.Borders);
    const auto [minWidth, minHeight] = MinimumSize(display, place.Borders);
    place.Width = std::min(std::max(place.Width, minWidth), largestWidth);
    place.Height = std::min(std::max(place.Height, minHeight), largestHeight);
    place.X =
        std::clamp(place.X, display.X, std::max(display.X, display.X + display.Width - place.FrameWidth()));
    place.Y =
        std::clamp(place.Y, display.Y, std::max(display.Y, display.Y + display.Height - place.FrameHeight()));
    return place;
}

WindowPlace Centred(const DisplayArea& display, int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    WindowPlace place;
    place.X = display.X + (display.Width - width) / 2;
    place.Y = display.Y + (display.Height - height) / 2;
    place.Width = width;
    place.Height = height;
    return FitInto(place, display);
}

std::optional<DisplayArea> DisplayHolding(const WindowPlace& place, std::span<const DisplayArea> displays) {
    const long long frameWidth =
        static_cast<long long>(place.Width) + place.Borders.Left + place.Borders.Right;
    const long long x = static_cast<long long>(place.X) + frameWidth / 2;
    const long long y = place.Y;
    for (const DisplayArea& d : displays) {
        if (d.X <= x && x < static_cast<long long>(d.X) + d.Width && d.Y <= y &&
            y < static_cast<long long>(d.Y) + d.Height)
            return d;
    }
    return std::nullopt;
}

}  // namespace tilewick::platform::WindowFit
