#pragma once

#include <cstdint>

#include "platform/Rect.h"
#include "platform/Vec2.h"

namespace tilewick {

// Every measure the game draws and hit-tests with, in screen pixels (origin bottom-left, y up; the world
// camera makes one world unit one pixel, so these are world positions too). The stack of content, top to
// bottom: brand row, gap, header row, gap, board, gap, tray; centred in the safe area.
//
// Only Compute makes a usable Layout, and it is never changed afterwards: a new screen gets a new one.
// Whole-pixel measures (CellGap, BlockPx, BlockRadiusPx, BoardPadding) are rounded with halves to even;
// Cell and every position derived from it are not rounded.
class Layout {
public:
    // The scale at which a piece rests in the tray (not used inside Layout).
    static constexpr float TrayScale = 0.52f;
    // In dp: the margin beside the board when the width limits the cell, the grid-to-edge padding, the
    // cell pitch limits, the brand and header row heights and the gap between rows.
    static constexpr float ScreenMarginDp = 18.0f;
    static constexpr float BoardPaddingDp = 7.0f;
    static constexpr float MaxCellDp = 54.0f;
    static constexpr float MinCellDp = 18.0f;
    static constexpr float BrandRowDp = 30.0f;
    static constexpr float HeaderDp = 64.0f;
    static constexpr float GapDp = 14.0f;
    // Tray height in cells, on top of TrayBaseDp.
    static constexpr float TrayCells = 2.6f;
    static constexpr float TrayBaseDp = 20.0f;
    // The height candidate for the cell: (safe height - HeightReserveDp dp) / HeightCells, the board's 8
    // rows plus the tray's TrayCells. This reserve leaves the stack about 12 dp taller than the safe area.
    static constexpr float HeightReserveDp = 158.0f;
    static constexpr float HeightCells = 10.6f;
    // At or below this reported density the platform is taken not to know it: the safe width is 390 dp.
    static constexpr float UnknownDpiLimit = 60.0f;
    static constexpr float ReferenceDpi = 160.0f;
    static constexpr float FallbackWidthDp = 390.0f;
    static constexpr int32_t MinBlockPx = 8;
    // A block's corner radius as a share of its side; the board's blocks never go under 4 dp.
    static constexpr float BlockRadiusShare = 0.22f;

    int32_t ScreenWidth = 0;    // px, as given to Compute; serves Matches
    int32_t ScreenHeight = 0;   // px
    platform::Rect Safe;        // px, the safe area as given
    float Dp = 0;               // px per density-independent point
    float Cell = 0;             // px, distance between neighbouring cell centres
    float CellGap = 0;          // px, whole; only derives BlockPx
    int32_t BlockPx = 0;        // side of the block sprites, >= MinBlockPx
    int32_t BlockRadiusPx = 0;  // corner radius of the block sprites and line hints
    float BoardPadding = 0;     // px, whole
    float GridSize = 0;         // 8 x Cell
    float BoardSize = 0;        // GridSize + 2 x BoardPadding
    float TraySlotWidth = 0;    // BoardSize / 3
    float TraySlotHeight = 0;
    float DragLift = 0;  // how far above the finger a dragged piece is held
    float CenterX = 0;   // centre line of the stack
    float BrandY = 0;    // centre line of the brand row
    float HeaderY = 0;   // centre line of the header row
    platform::Vec2 BoardCenter;
    platform::Vec2 TrayCenter;   // centre of the middle tray slot; X == CenterX
    platform::Vec2 GridTopLeft;  // left edge of column 0, top edge of row 0

    // safe: the safe area in pixels; dpi: the reported density, 0 or small when the platform cannot tell.
    static Layout Compute(int32_t screenWidth, int32_t screenHeight, const platform::Rect& safe, float dpi);

    // Centre of the cell in column col and row row (row 0 is the top row).
    platform::Vec2 CellCenter(int32_t col, int32_t row) const;
    // The same for a board index 0..63 (row x 8 + col).
    platform::Vec2 CellCenter(int32_t index) const;
    // Centre and rectangle of tray slot 0..2; the three slots side by side span the board's width.
    platform::Vec2 SlotCenter(int32_t slot) const;
    platform::Rect SlotRect(int32_t slot) const;

    // n dp in pixels, and the same rounded to whole pixels (halves to even).
    float Px(float n) const { return n * Dp; }
    int32_t RoundPx(float n) const;
    // BlockRadiusShare of a block side of that many pixels, rounded to whole pixels (halves to even).
    static int32_t BlockRadiusPxFor(int32_t blockPx);
    // One dp in whole pixels, at least 1: the width of a ring drawn as a panel inside a panel.
    float HairlinePx() const;
    // The board's left and right edges.
    float BoardLeft() const { return CenterX - BoardSize / 2.0f; }
    float BoardRight() const { return CenterX + BoardSize / 2.0f; }
    // The tray's bottom edge.
    float TrayBottom() const { return TrayCenter.Y - TraySlotHeight / 2.0f; }
    // The vertical centre of the safe area.
    float SafeCenterY() const { return Safe.Y + Safe.Height / 2.0f; }

    // True when the screen size and every component of the safe area are exactly the stored ones; the
    // density is not compared.
    bool Matches(int32_t screenWidth, int32_t screenHeight, const platform::Rect& safe) const;
};

}  // namespace tilewick
