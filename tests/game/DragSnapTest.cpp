#include <gtest/gtest.h>

#include "game/Drag.h"
#include "game/Layout.h"

namespace tilewick {
namespace {

// 720 x 1280 at 320 dpi: a cell of 77.5 pixels, so every target below is exact in 32-bit floats.
const Layout Screen = Layout::Compute(720, 1280, {0.0f, 0.0f, 720.0f, 1280.0f}, 320.0f);

// The centre of a w x h piece whose top-left block sits at the fractional column and row.
platform::Vec2 CentreAt(float col, float row, int32_t w, int32_t h) {
    return {Screen.GridTopLeft.X + (col + static_cast<float>(w) / 2.0f) * Screen.Cell,
            Screen.GridTopLeft.Y - (row + static_cast<float>(h) / 2.0f) * Screen.Cell};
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

}  // namespace
}  // namespace tilewick
