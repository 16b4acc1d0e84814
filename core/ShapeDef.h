#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Board.h"
#include "core/Cell.h"

namespace tilewick::core {

// One catalogue shape. Immutable; every catalogue shape exists once and is compared by identity.
class ShapeDef {
public:
    ShapeDef(std::string id, std::string family, std::vector<Cell> cells, int32_t width, int32_t height,
             double weight);

    const std::string Id;
    const std::string Family;
    const std::vector<Cell> Cells;  // reading order: top row first, left to right
    const int32_t Width;
    const int32_t Height;
    const double Weight;
    // One mask per origin inside the 8 x 8 board, origins in row-major order:
    // the mask of origin (x, y) is at y * (9 - Width) + x.
    const std::vector<Bitboard> Placements;

    int32_t Size() const { return static_cast<int32_t>(Cells.size()); }

    ShapeDef(const ShapeDef&) = delete;
    ShapeDef& operator=(const ShapeDef&) = delete;

private:
    static std::vector<Bitboard> BuildPlacements(const std::vector<Cell>& cells, int32_t width,
                                                 int32_t height);
};

}  // namespace tilewick::core
