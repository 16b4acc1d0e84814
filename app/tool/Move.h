#pragma once

#include <cstdint>

namespace tilewick::tool {

// A move as the tool names it: the tray slot and the board cell under the shape's top-left corner.
struct Move {
    int32_t Slot;
    int32_t Col;
    int32_t Row;
};

}  // namespace tilewick::tool
