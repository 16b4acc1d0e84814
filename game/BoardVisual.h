#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/Board.h"
#include "core/Piece.h"
#include "game/Layout.h"
#include "platform/SceneObject.h"
#include "platform/SpriteRenderer.h"

namespace tilewick {

class Art;

// Draws the 8 x 8 board: border and surface panels, an empty tile and a block per cell, row and column
// hints, the dragged piece's ghost and a white flash over the board; animates the settle bump of placed
// blocks, the staggered pop-in of the opening board and the flash's fade on its own Tick. It decides
// nothing: the controller tells it what the board holds and which cells were placed.
// Every sprite hangs under one root "Board" made once under the given parent (the world layer) and is
// re-skinned by Apply, never re-created. Main thread only.
class BoardVisual {
public:
    static constexpr int32_t Cells = 64;
    static constexpr int32_t MaxGhostCells = 9;  // enough for the largest shape
    static constexpr float SettleTime = 0.1f;    // s, length of the settle bump
    static constexpr float SettleScale = 0.07f;  // extra scale at the start of the bump
    static constexpr float IntroTime = 0.26f;    // s, one block's pop-in
    static constexpr int32_t SortBorder = 0;
    static constexpr int32_t SortSurface = 1;
    static constexpr int32_t SortEmpty = 2;
    static constexpr int32_t SortHint = 3;
    static constexpr int32_t SortBlock = 4;
    static constexpr int32_t SortGhost = 5;  // ghost and flash

    // Builds every sprite object under parent; nothing meaningful shows until the first Apply, which
    // draws an empty board.
    explicit BoardVisual(platform::SceneObject& parent);
    BoardVisual(const BoardVisual&) = delete;
    BoardVisual& operator=(const BoardVisual&) = delete;

    // Takes a new sprite set (kept by pointer; it must outlive its use here or be re-applied) and a
    // layout (copied), sizes and places everything and redraws every block from the new sprites without
    // changing what the board shows.
    void Apply(Art& art, const Layout& layout);
    // Brings the blocks in line with the board; unchanged cells are left alone, emptied cells stop any
    // animation and return to scale 1.
    void Sync(const core::Board& board);
    // Starts the settle bump on the given board indices; cells already emptied are skipped.
    void Settle(std::span<const int32_t> cells);
    // Starts the pop-in of every block shown: a diagonal sweep from the top-left corner, with a little
    // jitter from the platform's general random source.
    void PlayIntro();
    // Shows the white flash at strength 0..1; it fades over strength x 0.35 s.
    void Flash(float strength);
    // Shows the ghost of piece with its top-left cell at (col, row).
    void ShowGhost(const core::Piece& piece, int32_t col, int32_t row);
    void HideGhost();
    // Bits 0..7 show row hints, bits 8..15 column hints (the mask of PreviewLines); 0 hides all.
    void ShowHints(uint32_t bits);
    // dt in seconds; once per frame.
    void Tick(float dt);
    // The flash, a settle bump or the pop-in (its wait included) is still under way.
    bool Animating() const;

private:
    static constexpr int32_t Lines = 8;
    static constexpr float IntroStagger = 0.022f;  // s per step of col + row
    static constexpr float IntroJitter = 0.03f;    // s, most random extra delay
    static constexpr float IntroOvershoot = 2.2f;
    static constexpr float FlashFadeTime = 0.35f;  // s for a strength of 1
    static constexpr float GhostAlpha = 0.42f;
    static constexpr float PanelRadiusDp = 22.0f;

    platform::SpriteRenderer& Make(const char* name, int32_t sortingOrder);
    static void SetScale(platform::SpriteRenderer& r, float s);
    static void Place(platform::SpriteRenderer& r, platform::Vec2 p);

    platform::SceneObject* _root;
    platform::SpriteRenderer* _border;
    platform::SpriteRenderer* _surface;
    std::array<platform::SpriteRenderer*, Cells> _empty{};
    std::array<platform::SpriteRenderer*, Cells> _blocks{};
    std::array<float, Cells> _settle{};  // s left; 0 when idle
    std::array<platform::SpriteRenderer*, Lines> _rowHints{};
    std::array<platform::SpriteRenderer*, Lines> _colHints{};
    std::array<platform::SpriteRenderer*, MaxGhostCells> _ghost{};
    std::array<int32_t, Cells> _values{};       // last drawn; -1 marks a cell to redraw
    std::array<float, Cells> _introWait{};      // s before the pop-in starts
    std::array<float, Cells> _introProgress{};  // 0..1, or -1 with no pop-in running
    platform::SpriteRenderer* _flash;
    float _flashAlpha = 0.0f;
    Art* _art = nullptr;
    Layout _layout;
};

}  // namespace tilewick
