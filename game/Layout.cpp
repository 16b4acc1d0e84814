#include "game/Layout.h"

#include <algorithm>
#include <cmath>

namespace tilewick {

// Every formula below is evaluated as written, left to right, in 32-bit floats: regrouping or folding
// terms changes the last bit, and the last bit decides a rounded pixel. Rounding is halves to even.
Layout Layout::Compute(int32_t screenWidth, int32_t screenHeight, const platform::Rect& safe, float dpi) {
    Layout l;
    l.ScreenWidth = screenWidth;
    l.ScreenHeight = screenHeight;
    l.Safe = safe;

    const float dp = dpi > UnknownDpiLimit ? dpi / ReferenceDpi : safe.Width / FallbackWidthDp;
    l.Dp = dp;

    const float byWidth = (safe.Width - 2.0f * ScreenMarginDp * dp - 2.0f * BoardPaddingDp * dp) / 8.0f;
    const float byHeight = (safe.Height - HeightReserveDp * dp) / HeightCells;
    const float cap = MaxCellDp * dp;
    l.Cell = std::max(std::min({byWidth, byHeight, cap}), MinCellDp * dp);

    l.CellGap = std::max(std::nearbyint(2.0f * dp), std::nearbyint(0.085f * l.Cell));
    l.BlockPx = std::max(static_cast<int32_t>(std::lrint(l.Cell - l.CellGap)), MinBlockPx);
    l.BlockRadiusPx = std::max(BlockRadiusPxFor(l.BlockPx), static_cast<int32_t>(std::lrint(4.0f * dp)));

    l.BoardPadding = std::nearbyint(BoardPaddingDp * dp);
    l.GridSize = 8.0f * l.Cell;
    l.BoardSize = l.GridSize + 2.0f * l.BoardPadding;

    l.TraySlotHeight = TrayBaseDp * dp + TrayCells * l.Cell;
    l.DragLift = 1.15f * l.Cell;
    l.TraySlotWidth = l.BoardSize / 3.0f;

    l.CenterX = safe.X + safe.Width / 2.0f;

    const float stack = BrandRowDp * dp + HeaderDp * dp + l.BoardSize + l.TraySlotHeight + 3.0f * GapDp * dp;
    const float top = safe.Y + safe.Height / 2.0f + stack / 2.0f;
    l.BrandY = top - BrandRowDp / 2.0f * dp;
    const float headerTop = top - BrandRowDp * dp - GapDp * dp;
    l.HeaderY = headerTop - HeaderDp / 2.0f * dp;
    const float boardTop = headerTop - HeaderDp * dp - GapDp * dp;
    l.BoardCenter = {l.CenterX, boardTop - l.BoardSize / 2.0f};
    l.GridTopLeft = {l.CenterX - l.GridSize / 2.0f, l.BoardCenter.Y + l.GridSize / 2.0f};
    l.TrayCenter = {l.CenterX, boardTop - l.BoardSize - GapDp * dp - l.TraySlotHeight / 2.0f};
    return l;
}

platform::Vec2 Layout::CellCenter(int32_t col, int32_t row) const {
    return {GridTopLeft.X + (static_cast<float>(col) + 0.5f) * Cell,
            GridTopLeft.Y - (static_cast<float>(row) + 0.5f) * Cell};
}

platform::Vec2 Layout::CellCenter(int32_t index) const {
    return CellCenter(index % 8, index / 8);
}

platform::Vec2 Layout::SlotCenter(int32_t slot) const {
    return {BoardLeft() + (static_cast<float>(slot) + 0.5f) * TraySlotWidth, TrayCenter.Y};
}

platform::Rect Layout::SlotRect(int32_t slot) const {
    return {SlotCenter(slot).X - TraySlotWidth / 2.0f, TrayBottom(), TraySlotWidth, TraySlotHeight};
}

int32_t Layout::RoundPx(float n) const {
    return static_cast<int32_t>(std::nearbyint(Px(n)));
}

int32_t Layout::BlockRadiusPxFor(int32_t blockPx) {
    return static_cast<int32_t>(std::lrint(BlockRadiusShare * static_cast<float>(blockPx)));
}

float Layout::HairlinePx() const {
    return std::max(std::nearbyint(Dp), 1.0f);
}

bool Layout::Matches(int32_t screenWidth, int32_t screenHeight, const platform::Rect& safe) const {
    return screenWidth == ScreenWidth && screenHeight == ScreenHeight && safe == Safe;
}

}  // namespace tilewick
