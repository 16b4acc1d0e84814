#include "platform/StoredWindowPlace.h"

#include <array>
#include <string_view>

namespace tilewick::platform::StoredWindowPlace {
namespace {

constexpr std::string_view X = "tilewick.desktop.window.x";
constexpr std::string_view Y = "tilewick.desktop.window.y";
constexpr std::string_view Width = "tilewick.desktop.window.width";
constexpr std::string_view Height = "tilewick.desktop.window.height";
constexpr std::string_view Fullscreen = "tilewick.desktop.window.fullscreen";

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
    if (place.Width <= 0 || place.Height <= 0) return std::nullopt;
    return place;
}

void Write(Preferences& preferences, const WindowPlace& place) {
    preferences.SetInt(X, place.X);
    preferences.SetInt(Y, place.Y);
    preferences.SetInt(Width, place.Width);
    preferences.SetInt(Height, place.Height);
    preferences.SetInt(Fullscreen, place.Fullscreen ? 1 : 0);
}

}  // namespace tilewick::platform::StoredWindowPlace
