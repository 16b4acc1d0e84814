#include "core/GameState.h"

#include <algorithm>

#include "core/BoardRules.h"
#include "core/Generator.h"
#include "core/Scoring.h"
#include "core/StartBoard.h"

namespace tilewick::core {

namespace {

int32_t LargestUid(const Hand& hand, int32_t atLeast) {
    for (const std::optional<Piece>& piece : hand) {
        if (piece) atLeast = std::max(atLeast, piece->Uid());
    }
    return atLeast;
}

}  // namespace

GameState::GameState(uint32_t seed, int32_t paletteSize, int32_t lastUid)
    : _seed(seed),
      _rng(seed),
      _serials(lastUid),
      _paletteSize(paletteSize),
      _board(StartBoard::Generate(_rng, paletteSize)),
      _hand(Generator::DrawOpeningHand(_board, _rng, paletteSize, _serials)),
      _isOver(!BoardRules::HandHasMove(_board, _hand)) {}

GameState::GameState(uint32_t seed, int32_t paletteSize, const core::Board& board, const core::Hand& hand,
                     int32_t lastUid)
    : _seed(seed),
      _rng(seed),
      _serials(LargestUid(hand, lastUid)),
      _paletteSize(paletteSize),
      _board(board),
      _hand(hand),
      _isOver(!BoardRules::HandHasMove(_board, _hand)) {}

int32_t GameState::ComboMovesLeft() const {
    return _combo <= 0 ? 0 : Scoring::ComboGrace - _movesSinceClear;
}

bool GameState::CanPlace(int32_t slot, int32_t col, int32_t row) const {
    if (slot < 0 || _isOver || slot >= static_cast<int32_t>(_hand.size())) return false;
    const std::optional<Piece>& piece = _hand[static_cast<size_t>(slot)];
    return piece && BoardRules::CanPlace(_board, *piece->Shape(), col, row);
}

std::optional<MoveResult> GameState::Place(int32_t slot, int32_t col, int32_t row) {
    // A refused move changes nothing. An accepted one places the piece on a copy of the board; the
    // board itself takes the result once the full lines are emptied.
    if (!CanPlace(slot, col, row)) return std::nullopt;
    const Piece piece = *_hand[static_cast<size_t>(slot)];
    const core::Board placed = BoardRules::Place(_board, piece, col, row);

    // The placed cells as board indices, in the shape's cell order.
    std::vector<int32_t> placedCells;
    placedCells.reserve(piece.Cells().size());
    for (const Cell& cell : piece.Cells()) placedCells.push_back((row + cell.Row) * 8 + col + cell.Col);

    // The full rows and columns, and the colour each cleared cell had before it empties.
    ClearResultPtr clears = BoardRules::FindClears(placed);
    std::vector<int32_t> clearedColors;
    clearedColors.reserve(clears->Cells.size());
    for (int32_t index : clears->Cells) clearedColors.push_back(placed[static_cast<size_t>(index)]);
    const int32_t lines = clears->Lines();

    // The combo and the counters take this move in before scoring, so a clear scores with the combo it
    // extends.
    CountCombo(lines);
    _bestCombo = std::max(_bestCombo, _combo);
    _lines += lines;

    // Empty the full lines; an all-clear needs at least one line, so an empty board alone is none.
    _board = BoardRules::ApplyClears(placed, *clears);
    const bool allClear =
        lines > 0 && std::all_of(_board.begin(), _board.end(), [](int32_t v) { return v == 0; });
    if (allClear) _allClears += 1;

    // Score with the combo just updated and the all-clear known.
    const MoveScore score = Scoring::ScoreMove(piece.Size(), lines, _combo, allClear);
    _score += score.Total;

    // Empty the slot; the last piece of the tray draws a new tray for the cleared board.
    core::Hand newHand = _hand;
    newHand[static_cast<size_t>(slot)].reset();
    const bool trayRefilled =
        std::none_of(newHand.begin(), newHand.end(), [](const auto& p) { return p.has_value(); });
    if (trayRefilled) newHand = Generator::DrawHand(_board, _rng, _paletteSize, _serials);
    _hand = newHand;

    // Game over is judged after any refill, so a new tray that fits keeps the game going.
    _isOver = !BoardRules::HandHasMove(_board, _hand);
    return MoveResult{slot,
                      piece,
                      col,
                      row,
                      std::move(placedCells),
                      std::move(clears),
                      std::move(clearedColors),
                      _combo,
                      score,
                      allClear,
                      trayRefilled,
                      _isOver};
}

void GameState::CountCombo(int32_t lines) {
    if (lines > 0) {
        _combo += 1;
        _movesSinceClear = 0;
    } else if (_combo > 0) {
        _movesSinceClear += 1;
        if (_movesSinceClear >= Scoring::ComboGrace) {
            _combo = 0;
            _movesSinceClear = 0;
        }
    }
}

}  // namespace tilewick::core
