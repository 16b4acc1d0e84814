#pragma once

#include <cstdint>
#include <optional>

#include "core/Board.h"
#include "core/Hand.h"
#include "core/MoveResult.h"
#include "core/PieceSerials.h"
#include "core/Rng.h"

namespace tilewick::core {

// One game in progress: board, tray, score, combo, the game's own generator and the serial numbers of
// its pieces. Main thread only.
class GameState {
public:
    // Builds the opening board and tray from the seed; the game may be over from the start. The pieces'
    // serial numbers follow `lastUid` (the previous game's LastUid in a run of games, else 0).
    GameState(uint32_t seed, int32_t paletteSize, int32_t lastUid = 0);
    // Starts from a given board and tray instead (tests and tools replaying a known position); later
    // trays still come from the seed's generator, numbered after `lastUid` and the tray's own pieces.
    GameState(uint32_t seed, int32_t paletteSize, const core::Board& board, const core::Hand& hand,
              int32_t lastUid = 0);

    bool CanPlace(int32_t slot, int32_t col, int32_t row) const;
    // No result (and no change) when CanPlace is false.
    std::optional<MoveResult> Place(int32_t slot, int32_t col, int32_t row);

    const core::Board& Board() const { return _board; }
    const core::Hand& Hand() const { return _hand; }
    int32_t Score() const { return _score; }
    int32_t Combo() const { return _combo; }
    int32_t ComboMovesLeft() const;
    int32_t BestCombo() const { return _bestCombo; }
    int32_t Lines() const { return _lines; }
    int32_t AllClears() const { return _allClears; }
    bool IsOver() const { return _isOver; }
    uint32_t Seed() const { return _seed; }
    // The serial number of the last piece this game made (its starting count before the first).
    int32_t LastUid() const { return _serials.Last(); }

private:
    void CountCombo(int32_t lines);

    uint32_t _seed;
    Rng _rng;
    PieceSerials _serials;
    int32_t _paletteSize;
    core::Board _board;
    core::Hand _hand;
    int32_t _score = 0;
    int32_t _combo = 0;
    int32_t _bestCombo = 0;
    int32_t _lines = 0;
    int32_t _allClears = 0;
    int32_t _movesSinceClear = 0;
    bool _isOver = false;
};

}  // namespace tilewick::core
