#pragma once

#include "platform/Image.h"

namespace tilewick {

// The desktop window's icon: one of the game's own blocks, drawn by the sprite code at icon size in
// the accent colour on a transparent square.
namespace WindowIcon {

inline constexpr int Side = 64;

platform::Image Make();

}  // namespace WindowIcon
}  // namespace tilewick
