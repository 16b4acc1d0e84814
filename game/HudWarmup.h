#pragma once

#include <string_view>

#include "game/HudText.h"
#include "game/HudTree.h"
#include "platform/TextWarmup.h"

namespace tilewick {

// The texts a built HUD can come to show, queued for the scene's warm-up so that no frame showing one
// draws a glyph: first those of play (the score's digits, the popup's praise, points and combo
// lines, the header's combo), then the game-over card's, then every label's own text, the update
// pill's and the frame counter's. The texts that change come from the HUD's own text functions, fed
// numbers with every decimal digit in them. Replaces what the warm-up held for an earlier tree.
namespace HudWarmup {

// Every decimal digit once.
inline constexpr int32_t EveryDigit = 1234567890;

void Queue(const HudTree& tree, platform::TextWarmup& warmup, HudText::Grouping grouped,
           std::string_view versionName);

}  // namespace HudWarmup
}  // namespace tilewick
