#include "platform/desktop/StoredWindowPlace.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tilewick::platform::StoredWindowPlace {
namespace {

constexpr std::string_view X = "tilewick.desktop.window.x";
constexpr std::string_view Y = "tilewick.desktop.window.y";
constexpr std::string_view Width = "tilewick.desktop.window.width";
constexpr std::string_view Height = "tilewick.desktop.window.height";
constexpr std::string_view Fullscreen = "tilewick.desktop.window.fullscreen";
// The frame's borders; an older build kept none, which reads as no borders.
constexpr std::string_view BorderTop = "tilewick.desktop.window.border.top";
constexpr std::string_view BorderLeft = "tilewick.desktop.window.border.left";
constexpr std::string_view BorderBottom = "tilewick.desktop.window.border.bottom";
constexpr std::string_view BorderRight = "tilewick.desktop.window.border.right";
// Wider than any title bar or frame; a kept border outside 0..MaxBorder was not written by the game.
constexpr int32_t MaxBorder = 512;

int32_t Border(const Preferences& preferences, std::string_view key) {
    const int32_t border = preferences.GetInt(key, 0);
    return border >= 0 && border <= MaxBorder ? border : 0;
}

}  // namespace

std::optional<WindowPlace> Read(const Preferences& preferences) {
    for (std::string_view key : std::array{X, Y, Width, Height, Fullscreen}) {
        if (!preferences.HasKey(key)) return std::nullopt;
    }
    WindowPlace place;
    place.X = preferences.GetInt(X, 0);
    place.Y = preferences.GetInt(Y, 0);
    place.Width = preferences.GetInt(Width, 0);
    place.Height = preferences.GetInt(Height, 0);
    place.Fullscreen = preferences.GetInt(Fullscreen, 0) != 0;
    place.Borders.Top = Border(preferences, BorderTop);
    place.Borders.Left = Border(preferences, BorderLeft);
    place.Borders.Bottom = Border(preferences, BorderBottom);
    place.Borders.Right = Border(preferences, BorderRight);
    if (place.Width <= 0 || place.Height <= 0) return std::nullopt;
    return place;
}

void Write(Preferences& preferences, const WindowPlace& place) {
    preferences.SetInt(X, place.X);
    preferences.SetInt(Y, place.Y);
    preferences.SetInt(Width, place.Width);
    preferences.SetInt(Height, place.Height);
    preferences.SetInt(Fullscreen, place.Fullscreen ? 1 : 0);
    preferences.SetInt(BorderTop, place.Borders.Top);
    preferences.SetInt(BorderLeft, place.Borders.Left);
    preferences.SetInt(BorderBottom, place.Borders.Bottom);
    preferences.SetInt(BorderRight, place.Borders.Right);
}

}  // namespace tilewick::platform::StoredWindowPlace
