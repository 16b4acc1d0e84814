#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/UpdateState.h"

namespace tilewick {

// The texts the HUD shows, as pure functions of what they show. Numbers shown grouped go through the
// grouping the caller passes (the HUD passes the locale's); counts, multipliers and percentages are
// plain decimal digits.
namespace HudText {

// value with its digits grouped in threes (or as the locale groups them).
using Grouping = std::string (*)(int64_t value);

// Praise by the number of lines a clearing move cleared, index capped at 5; entry 0 is never shown.
inline constexpr std::array<std::string_view, 6> Praise = {"",        "NICE!",    "DOUBLE!",
                                                           "TRIPLE!", "AMAZING!", "UNREAL!"};

// The popup's praise line for a move that cleared lines (1 or more).
std::string_view PraiseLine(int32_t lines, bool allClear);
// The popup's points line: "+" and the move's total, grouped.
std::string PointsLine(int32_t total, Grouping grouped);
// The popup's combo line: "COMBO ×3   (1,234 × 3)" from a multiplier of 2 or more; empty below.
std::string ComboLine(int32_t multiplier, int32_t clearBase, Grouping grouped);
// The header's combo readout: an em dash below a combo of 2, else "×" and the combo.
std::string ComboReadout(int32_t combo);
// The update pill's text for a state, or none when the pill is to hide. progress: 0..1 while
// downloading (outside that, or NaN, reads as its nearest end); version: the release on offer.
std::optional<std::string> UpdatePill(UpdateState state, float progress, std::string_view version);
// The label under the pill: "v" and the version name.
std::string Version(std::string_view versionName);
// The frame counter: frames counted in the last second and the frame-rate target.
std::string FpsLine(int64_t fps, int32_t target);

}  // namespace HudText
}  // namespace tilewick
