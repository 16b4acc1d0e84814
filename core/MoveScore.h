#pragma once

#include <cstdint>

namespace tilewick::core {

// The point breakdown of one move.
struct MoveScore {
    int32_t Placement;  // one point per cell placed, never multiplied
    int32_t ClearBase;  // line points plus the all-clear bonus
    int32_t Clear;      // ClearBase * Multiplier
    int32_t Total;      // Placement + Clear
    int32_t Multiplier;

    constexpr MoveScore(int32_t placement, int32_t clearBase, int32_t clear, int32_t total,
                        int32_t multiplier)
        : Placement(placement), ClearBase(clearBase), Clear(clear), Total(total), Multiplier(multiplier) {}
    friend constexpr bool operator==(const MoveScore&, const MoveScore&) = default;
};

}  // namespace tilewick::core
