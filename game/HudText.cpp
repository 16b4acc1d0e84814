#include "game/HudText.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace tilewick::HudText {
namespace {

// UTF-8 of the special characters of the texts.
constexpr std::string_view EmDash = "\u2014";
constexpr std::string_view Times = "\u00D7";
constexpr std::string_view MiddleDot = "\u00B7";
constexpr std::string_view Ellipsis = "\u2026";

std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string s;
    for (std::string_view p : parts) s.append(p);
    return s;
}

}  // namespace

std::string_view PraiseLine(int32_t lines, bool allClear) {
    if (allClear) return "ALL CLEAR!";
    return Praise[static_cast<size_t>(std::min(lines, 5))];
}

std::string PointsLine(int32_t total, Grouping grouped) {
    return "+" + grouped(total);
}

std::string ComboLine(int32_t multiplier, int32_t clearBase, Grouping grouped) {
    if (multiplier < 2) return "";
    const std::string mult = std::to_string(multiplier);
    return Cat({"COMBO ", Times, mult, "   (", grouped(clearBase), " ", Times, " ", mult, ")"});
}

std::string ComboReadout(int32_t combo) {
    if (combo < 2) return std::string(EmDash);
    return Cat({Times, std::to_string(combo)});
}

std::optional<std::string> UpdatePill(UpdateState state, float progress, std::string_view version) {
    switch (state) {
        case UpdateState::Available:
            return Cat({"Update ", version, " available ", MiddleDot, " tap to download"});
        case UpdateState::Downloading: {
            const float p = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
            const auto percent = static_cast<int32_t>(std::nearbyint(p * 100.0f));
            return Cat({"Downloading update", Ellipsis, " ", std::to_string(percent), "%"});
        }
        case UpdateState::Ready:
            return Cat({"Update ", version, " ready ", MiddleDot, " tap to install"});
        case UpdateState::NeedsPermission:
            return "Allow Tilewick to install updates, then come back";
        case UpdateState::Installing:
            return Cat({"Installing update", Ellipsis});
        case UpdateState::None:
        default:
            return std::nullopt;
    }
}

std::string Version(std::string_view versionName) {
    return Cat({"v", versionName});
}

std::string FpsLine(int64_t fps, int32_t target) {
    return Cat({std::to_string(fps), " fps (target ", std::to_string(target), ")"});
}

}  // namespace tilewick::HudText
