#pragma once

#include <cstdint>

namespace tilewick::core {

// One filled cell of a shape, as offsets from the shape's top-left bounding-box corner.
struct Cell {
    int32_t Col;  // grows to the right
    int32_t Row;  // grows downwards; row 0 is drawn on top

    constexpr Cell(int32_t col, int32_t row) : Col(col), Row(row) {}
    friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

}  // namespace tilewick::core
