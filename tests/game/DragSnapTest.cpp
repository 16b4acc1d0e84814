#include <gtest/gtest.h>

#include "game/Drag.h"
#include "game/Layout.h"

namespace tilewick {
namespace {

// 720 x 1280 at 320 dpi: a cell of 77.5 pixels, so every target below is exact in 32-bit floats.
const Layout Screen = Layout::Compute(720, 1280, {0.0f, 0.0f, 720.0f, 1280.0f}, 320.0f);

// The centre of a w x h piece whose top-left block sits at the fractional column and row.
platform::Vec2 CentreAt(float col, float row, int32_t w, int32_t h, const Layout& layout = Screen) {
    return {layout.GridTopLeft.X + (col + static_cast<float>(w) / 2.0f) * layout.Cell,
            layout.GridTopLeft.Y - (row + static_cast<float>(h) / 2.0f) * layout.Cell};
}

TEST(DragSnap, RoundsHalvesToEvenClampsOntoTheBoardAndStopsOneCellOut) {
    struct Case {
        const char* what;
        float col, row;
        int32_t w, h;
        bool near;
        int32_t snappedCol, snappedRow;
    };
    const Case cases[] = {
        {"halves go to the even cell", 2.5f, 3.5f, 1, 1, true, 2, 4},
        {"just past a half goes up", 2.75f, 0.25f, 1, 1, true, 3, 0},
        {"a whole cell over the left and top edges is still near", -1.0f, -1.0f, 1, 1, true, 0, 0},
        {"a wide piece a whole cell over the right edge", 6.0f, 2.0f, 3, 1, true, 5, 2},
        {"a tall piece a whole cell over the bottom edge", 1.0f, 6.0f, 1, 3, true, 1, 5},
        {"more than a cell over the left edge", -1.25f, 2.0f, 1, 1, false, -1, -1},
        {"more than a cell over the bottom edge", 2.0f, 6.25f, 1, 3, false, -1, -1},
    };
    for (const Case& c : cases) {
        const Drag::Snap snap = Drag::SnapToBoard(Screen, CentreAt(c.col, c.row, c.w, c.h), c.w, c.h);
        EXPECT_EQ(snap.NearBoard, c.near) << c.what;
        EXPECT_EQ(snap.Col, c.snappedCol) << c.what;
        EXPECT_EQ(snap.Row, c.snappedRow) << c.what;
    }
}

// Aiming with PointerFor, a drag begun anywhere carries the piece's centre onto the wanted point (within
// the float rounding of the two mappings) and so onto the wanted cell, on any screen: the pointer must
// undo the lift and the gain exactly as the drag applies them.
TEST(DragPointer, PointerForIsUndoneByTheDrag) {
    const Layout phone = Layout::Compute(1080, 2400, {0.0f, 0.0f, 1080.0f, 2400.0f}, 420.0f);
    const Layout notched = Layout::Compute(1440, 3200, {0.0f, 96.0f, 1440.0f, 2980.0f}, 560.0f);
    const Layout desktop = Layout::Compute(800, 600, {200.0f, 0.0f, 300.0f, 600.0f}, 0.0f);
    struct Case {
        const char* what;
        const Layout& layout;
        platform::Vec2 start;
        int32_t col, row, w, h;
        bool onBoard;
    };
    const Case cases[] = {
        {"from the left slot to the top-left corner", phone, phone.SlotCenter(0), 0, 0, 1, 1, true},
        {"from the right slot to the bottom-right corner", phone, phone.SlotCenter(2), 5, 7, 3, 1, true},
        {"a tall piece from the middle slot", notched, notched.SlotCenter(1), 3, 2, 1, 4, true},
        {"a square from the right slot", notched, notched.SlotCenter(2), 0, 6, 2, 2, true},
        {"a small desktop window", desktop, desktop.SlotCenter(0), 6, 0, 2, 3, true},
        {"begun off the tray, above the board", phone, {900.5f, 2210.25f}, 2, 5, 3, 3, true},
        {"carried far off the board", desktop, desktop.SlotCenter(1), -6, 12, 1, 1, false},
    };
    for (const Case& c : cases) {
        const platform::Vec2 want =
            CentreAt(static_cast<float>(c.col), static_cast<float>(c.row), c.w, c.h, c.layout);
        Drag drag;
        drag.Begin(0, c.start, Drag::MouseFinger);
        drag.MoveTo(Drag::PointerFor(c.start, want, c.layout.DragLift));
        const platform::Vec2 got = drag.Target(c.layout.DragLift);
        EXPECT_FLOAT_EQ(got.X, want.X) << c.what;
        EXPECT_FLOAT_EQ(got.Y, want.Y) << c.what;
        const Drag::Snap snap = Drag::SnapToBoard(c.layout, got, c.w, c.h);
        EXPECT_EQ(snap.NearBoard, c.onBoard) << c.what;
        if (c.onBoard) {
            EXPECT_EQ(snap.Col, c.col) << c.what;
            EXPECT_EQ(snap.Row, c.row) << c.what;
        }
    }
}

}  // namespace
}  // namespace tilewick
