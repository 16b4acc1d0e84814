#pragma once

#include <array>
#include <optional>

#include "core/Piece.h"

namespace tilewick::core {

// The tray: always three slots; an empty slot holds no piece.
using Hand = std::array<std::optional<Piece>, 3>;

}  // namespace tilewick::core
