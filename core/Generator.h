#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/Board.h"
#include "core/Hand.h"
#include "core/Piece.h"
#include "core/PieceSerials.h"
#include "core/Rng.h"
#include "core/ShapeDef.h"

// Draws trays of three pieces that can be played out. The order of the random draws is part of every
// operation: the same seed and moves give the same trays.
namespace tilewick::core::Generator {

inline constexpr int32_t HandSize = 3;

// The two entry points used by the game. Every piece made, kept or not, takes the next serial number.
Hand DrawHand(const Board& board, Rng& rng, int32_t paletteSize, PieceSerials& serials);
Hand DrawOpeningHand(const Board& board, Rng& rng, int32_t paletteSize, PieceSerials& serials);

// The families of the pieces drawn so far for the tray under construction (may repeat).
class Families {
public:
    void Add(std::string_view family) {
        assert(_count < _items.size());
        _items[_count++] = family;
    }
    bool Contains(std::string_view family) const;

private:
    std::array<std::string_view, HandSize> _items{};
    size_t _count = 0;
};

// The building blocks, in the order the entry points use them.
Hand RollHand(Rng& rng, int32_t paletteSize, PieceSerials& serials);
const ShapeDef* PickShape(Rng& rng, std::span<const ShapeDef* const> shapes, const Families& families);
Piece MakePiece(const ShapeDef* shape, int32_t color, PieceSerials& serials);
bool EachFitsAlone(Bitboard bits, const Hand& tray);
bool CanPlaceBoth(Bitboard bits, const ShapeDef& a, const ShapeDef& b);
bool NoFatalFirstMove(Bitboard bits, const Hand& tray);
Hand BuildPlayableHand(Bitboard bits, Rng& rng, int32_t paletteSize, PieceSerials& serials);
Bitboard ImaginedLanding(Bitboard bits, const ShapeDef& shape, Rng& rng);

}  // namespace tilewick::core::Generator
