#include "app/tool/ScreenOptions.h"

#include <charconv>
#include <cmath>

namespace tilewick::tool {

std::set<std::string> ScreenOptions::Names() {
    return {"--width", "--height", "--dpi", "--safe"};
}

ScreenOptions ScreenOptions::Read(const Options& options) {
    ScreenOptions screen;
    const auto width = options.I32("--width", 1, MaxSide);
    if (!width) throw Options::Missing("--width");
    const auto height = options.I32("--height", 1, MaxSide);
    if (!height) throw Options::Missing("--height");
    screen.Width = *width;
    screen.Height = *height;

    const std::string dpiText = options.RequiredText("--dpi");
    const auto dpi = ParseFloat(dpiText);
    if (!dpi || *dpi < 0.0f || *dpi > MaxDpi) {
        throw UsageError("--dpi expects a number of dots per inch from 0 to 100000, got '" + dpiText + "'");
    }
    screen.Dpi = *dpi;

    screen.Safe = {0.0f, 0.0f, static_cast<float>(screen.Width), static_cast<float>(screen.Height)};
    if (auto text = options.Text("--safe")) {
        const auto safe = ParseRect(*text);
        // Checked in double so that the sums themselves cannot round a rectangle inside.
        if (!safe || safe->X < 0.0f || safe->Y < 0.0f || !(safe->Width > 0.0f) || !(safe->Height > 0.0f) ||
            double{safe->X} + double{safe->Width} > screen.Width ||
            double{safe->Y} + double{safe->Height} > screen.Height) {
            throw UsageError(
                "--safe expects X,Y,W,H in pixels (bottom-left corner, width, height), a rectangle of "
                "positive size inside the screen, got '" +
                *text + "'");
        }
        screen.Safe = *safe;
    }
    return screen;
}

std::optional<float> ParseFloat(std::string_view text) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<platform::Rect> ParseRect(std::string_view text) {
    float parts[4];
    for (int i = 0; i < 4; ++i) {
        const size_t comma = i < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos) return std::nullopt;
        const auto part = ParseFloat(text.substr(0, comma));
        if (!part) return std::nullopt;
        parts[i] = *part;
        text.remove_prefix(i < 3 ? comma + 1 : comma);
    }
    return platform::Rect{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace tilewick::tool
