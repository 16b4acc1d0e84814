#include "core/ShapeDef.h"

#include <cassert>
#include <utility>

namespace tilewick::core {

ShapeDef::ShapeDef(std::string id, std::string family, std::vector<Cell> cells, int32_t width, int32_t height,
                   double weight)
    : Id(std::move(id)),
      Family(std::move(family)),
      Cells(std::move(cells)),
      Width(width),
      Height(height),
      Weight(weight),
      Placements(BuildPlacements(Cells, width, height)) {
    assert(!Cells.empty());
    assert(width >= 1 && width <= 8 && height >= 1 && height <= 8);
}

std::vector<Bitboard> ShapeDef::BuildPlacements(const std::vector<Cell>& cells, int32_t width,
                                                int32_t height) {
    std::vector<Bitboard> masks;
    masks.reserve(static_cast<size_t>((9 - height) * (9 - width)));
    for (int32_t y = 0; y <= 8 - height; ++y) {
        for (int32_t x = 0; x <= 8 - width; ++x) {
            Bitboard mask = 0;
            for (const Cell& cell : cells) {
                mask |= Bitboard{1} << ((y + cell.Row) * 8 + (x + cell.Col));
            }
            masks.push_back(mask);
        }
    }
    return masks;
}

}  // namespace tilewick::core
