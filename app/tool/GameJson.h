#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/GameState.h"
#include "core/MoveResult.h"

namespace tilewick::tool {

// The lines `play` prints, one JSON object each (without the newline).
std::string StartLine(const core::GameState& game);
std::string MoveLine(int32_t slot, int32_t col, int32_t row, const std::optional<core::MoveResult>& result,
                     const core::GameState& game);

}  // namespace tilewick::tool
