#pragma once

#include <cstdint>
#include <span>

namespace tilewick::core {

// The game's own deterministic generator (Mulberry32). Every random decision of the rules comes from
// one instance per game, in a fixed order of draws; each operation below is exactly one step.
class Rng {
public:
    explicit Rng(uint32_t seed) : _state(seed) {}

    // A double in [0, 1) with 32 significant bits.
    double Next();
    // 0 .. maxExclusive - 1; maxExclusive >= 1.
    int32_t NextInt(int32_t maxExclusive);

    // Cumulative-weight pick over a non-empty list, walked in order; ties and zero weights go first.
    template <typename T, typename WeightOf>
    const T& PickWeighted(std::span<const T> items, WeightOf weightOf) {
        double total = 0.0;
        for (const T& item : items) total += weightOf(item);
        double r = total * Next();
        for (const T& item : items) {
            r -= weightOf(item);
            if (r <= 0) return item;
        }
        return items.back();
    }

private:
    uint32_t _state;
};

}  // namespace tilewick::core
