#include "game/PieceVisual.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Shapes.h"
#include "game/Art.h"
#include "platform/Scene.h"

namespace tilewick {
namespace {

using platform::Vec2;

constexpr float Cell = 118.59375f;

class PieceVisualTest : public ::testing::Test {
protected:
    PieceVisualTest() { art.Build(109, 24); }

    static core::Piece Make(const char* shape, int32_t color = 5) {
        const core::ShapeDef* def = core::Shapes::Find(shape);
        EXPECT_NE(def, nullptr) << shape;
        return core::Piece(7, def, color);
    }
    // Local positions of the cells, in units of the cell pitch.
    static std::vector<Vec2> CellsInPitch(const platform::SceneObject& root) {
        std::vector<Vec2> out;
        for (size_t i = 0; i < root.ChildCount(); ++i) {
            const Vec2 p = root.Child(i).LocalPosition().XY();
            out.push_back({p.X / Cell, p.Y / Cell});
        }
        return out;
    }

    platform::Scene scene;
    platform::SceneObject& parent = scene.CreateObject("Controller");
    Art art;
};

TEST_F(PieceVisualTest, CellsSitRoundTheCentreOfTheBoundingBox) {
    struct Case {
        const char* shape;
        std::vector<Vec2> cells;  // in cell pitches, shape order
    };
    const Case cases[] = {
        {"dot", {{0, 0}}},
        {"bar3h", {{-1, 0}, {0, 0}, {1, 0}}},
        {"bar2v", {{0, 0.5f}, {0, -0.5f}}},  // the first (top) cell above
        {"square2", {{-0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}}},
        {"t-up", {{-1, 0.5f}, {0, 0.5f}, {1, 0.5f}, {0, -0.5f}}},
        {"l-0", {{-0.5f, 1}, {-0.5f, 0}, {-0.5f, -1}, {0.5f, -1}}},
    };
    for (const Case& c : cases) {
        PieceVisual piece(Make(c.shape), art, Cell, parent);
        const platform::SceneObject& root = parent.Child(parent.ChildCount() - 1);
        EXPECT_EQ(root.Name(), std::string("Piece ") + c.shape);
        EXPECT_EQ(CellsInPitch(root), c.cells) << c.shape;
        for (size_t i = 0; i < root.ChildCount(); ++i) EXPECT_EQ(root.Child(i).Name(), "Cell");
        EXPECT_EQ(piece.Position(), (Vec2{0, 0}));
        EXPECT_EQ(piece.Scale(), 1.0f);
        piece.Destroy();
    }
}

TEST_F(PieceVisualTest, ShowsThePiecesBlockAtItsPixelSize) {
    PieceVisual piece(Make("bar2h", 3), art, Cell, parent);
    EXPECT_EQ(piece.Piece.Color(), 3);
    const platform::SceneObject& root = parent.Child(0);
    for (size_t i = 0; i < 2; ++i) {
        const auto* r = root.Child(i).GetComponent<platform::SpriteRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Sprite(), art.Blocks()[2]);
        EXPECT_EQ(r->DrawMode(), platform::SpriteDrawMode::Simple);
        EXPECT_EQ(r->Sprite()->Size(), (Vec2{109, 109}));
    }
}

TEST_F(PieceVisualTest, PositionScaleAndSortingApplyToTheWholePiece) {
    PieceVisual piece(Make("bar3h"), art, Cell, parent);
    piece.SetPosition({300, 500});
    piece.SetScale(0.52f);
    piece.SetSorting(20);
    EXPECT_EQ(piece.Position(), (Vec2{300, 500}));
    EXPECT_EQ(piece.Scale(), 0.52f);
    const platform::SceneObject& root = parent.Child(0);
    EXPECT_EQ(root.LocalPosition().Z, 0.0f);
    EXPECT_EQ(root.LocalScale(), (platform::Vec3{0.52f, 0.52f, 1.0f}));
    // The right-hand cell is drawn one pitch at 0.52 to the right.
    const platform::Vec3 w = root.Child(2).WorldPosition();
    EXPECT_FLOAT_EQ(w.X, 300 + 0.52f * Cell);
    EXPECT_FLOAT_EQ(w.Y, 500);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(root.Child(i).GetComponent<platform::SpriteRenderer>()->SortingOrder(), 20);
}

TEST_F(PieceVisualTest, DestroyRemovesTheRootWithItsCells) {
    PieceVisual piece(Make("square3"), art, Cell, parent);
    ASSERT_EQ(parent.ChildCount(), 1u);
    EXPECT_EQ(parent.Child(0).ChildCount(), 9u);
    piece.Destroy();
    EXPECT_EQ(parent.ChildCount(), 0u);
    scene.FlushDestroyed();
}

}  // namespace
}  // namespace tilewick
