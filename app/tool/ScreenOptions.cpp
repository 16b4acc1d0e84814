#include "app/tool/ScreenOptions.h"

#include <charconv>
#include <cmath>

namespace tilewick::tool {
namespace {

float ReadDpi(std::string_view text) {
    const auto dpi = ParseFloat(text);
    if (!dpi || *dpi < 0.0f || *dpi > ScreenOptions::MaxDpi) {
        throw UsageError("--dpi expects a number of dots per inch from 0 to 100000, got '" +
                         std::string(text) + "'");
    }
    return *dpi;
}

}  // namespace

std::set<std::string> ScreenOptions::Names() {
    return {"--width", "--height", "--dpi", "--safe"};
}

ScreenOptions ScreenOptions::Read(const Options& options) {
    const std::string width = options.RequiredText("--width");
    const std::string height = options.RequiredText("--height");
    const float dpi = ReadDpi(options.RequiredText("--dpi"));
    return ReadSized(width, height, options.Text("--safe"), dpi);
}

ScreenOptions ScreenOptions::ReadSized(std::string_view width, std::string_view height,
                                       std::optional<std::string_view> safe, float dpi,
                                       const ScreenNames& names) {
    ScreenOptions screen;
    screen.Width = ReadI32(width, 1, MaxSide, names.Width);
    screen.Height = ReadI32(height, 1, MaxSide, names.Height);
    screen.Dpi = dpi;
    screen.Safe = {0.0f, 0.0f, static_cast<float>(screen.Width), static_cast<float>(screen.Height)};
    if (safe) {
        const auto rect = ParseRect(*safe);
        // Checked in double so that the sums themselves cannot round a rectangle inside.
        if (!rect || rect->X < 0.0f || rect->Y < 0.0f || !(rect->Width > 0.0f) || !(rect->Height > 0.0f) ||
            double{rect->X} + double{rect->Width} > screen.Width ||
            double{rect->Y} + double{rect->Height} > screen.Height) {
            throw UsageError(names.Safe +
                             " expects X,Y,W,H in pixels (bottom-left corner, width, height), a rectangle of "
                             "positive size inside the screen, got '" +
                             std::string(*safe) + "'");
        }
        screen.Safe = *rect;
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
