#pragma once

#include <cstdint>

namespace tilewick::core {

// The serial numbers given to the pieces a game makes, each one more than the last. A game's state
// holds its own; a run that plays game after game starts each from the last one's count, so that the
// numbers keep rising across games and stay unique within the run.
class PieceSerials {
public:
    explicit PieceSerials(int32_t last = 0) : _last(last) {}

    int32_t Next() { return ++_last; }
    // The last number given (the starting count before the first).
    int32_t Last() const { return _last; }

private:
    int32_t _last;
};

}  // namespace tilewick::core
