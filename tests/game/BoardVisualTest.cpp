#include "game/BoardVisual.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Shapes.h"
#include "game/Art.h"
#include "game/Ease.h"
#include "game/Layout.h"
#include "game/Palette.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/desktop/DesktopStartup.h"
#include "tests/platform/GfxTestSupport.h"

namespace tilewick {
namespace {

using platform::SpriteRenderer;
using platform::Vec2;

constexpr float Dt = 1.0f / 60.0f;

// Children of "Board" in creation order: Border, Surface, (Empty, Block) x 64, (RowHint, ColHint) x 8,
// Ghost x 9, Flash.
class BoardVisualTest : public ::testing::Test {
protected:
    BoardVisualTest() {
        world = &scene.CreateObject("World");
        board = std::make_unique<BoardVisual>(*world);
        art.Build(layout.BlockPx, layout.BlockRadiusPx);
        board->Apply(art, layout);
    }

    platform::SceneObject& Root() const { return world->Child(0); }
    SpriteRenderer& At(size_t child) const { return *Root().Child(child).GetComponent<SpriteRenderer>(); }
    SpriteRenderer& Border() const { return At(0); }
    SpriteRenderer& Surface() const { return At(1); }
    SpriteRenderer& Empty(int i) const { return At(2 + 2 * static_cast<size_t>(i)); }
    SpriteRenderer& Block(int i) const { return At(3 + 2 * static_cast<size_t>(i)); }
    SpriteRenderer& RowHint(int r) const { return At(130 + 2 * static_cast<size_t>(r)); }
    SpriteRenderer& ColHint(int c) const { return At(131 + 2 * static_cast<size_t>(c)); }
    SpriteRenderer& Ghost(int k) const { return At(146 + static_cast<size_t>(k)); }
    SpriteRenderer& Flash() const { return At(155); }
    static float ScaleOf(const SpriteRenderer& r) { return r.Object().LocalScale().X; }
    static Vec2 PositionOf(const SpriteRenderer& r) { return r.Object().LocalPosition().XY(); }

    void Ticks(int n, float dt = Dt) {
        for (int i = 0; i < n; ++i) board->Tick(dt);
    }

    platform::InstalledServices _services;
    platform::Scene scene;
    platform::SceneObject* world = nullptr;
    const Layout layout = Layout::Compute(1080, 2400, {0, 0, 1080, 2400}, 420.0f);
    Art art;
    std::unique_ptr<BoardVisual> board;
};

TEST_F(BoardVisualTest, BuildsEveryObjectOnceInOrder) {
    ASSERT_EQ(world->ChildCount(), 1u);
    EXPECT_EQ(Root().Name(), "Board");
    ASSERT_EQ(Root().ChildCount(), 156u);
    struct Expect {
        size_t child;
        const char* name;
        int order;
        bool enabled;
    };
    for (const Expect& e : {Expect{0, "Border", 0, true},
                            {1, "Surface", 1, true},
                            {2, "Empty", 2, true},
                            {3, "Block", 4, false},
                            {129, "Block", 4, false},
                            {130, "RowHint", 3, false},
                            {131, "ColHint", 3, false},
                            {146, "Ghost", 5, false},
                            {154, "Ghost", 5, false},
                            {155, "Flash", 5, false}}) {
        EXPECT_EQ(Root().Child(e.child).Name(), e.name) << e.child;
        EXPECT_EQ(At(e.child).SortingOrder(), e.order) << e.child;
        EXPECT_EQ(At(e.child).Enabled(), e.enabled) << e.child;
    }
    EXPECT_EQ(Ghost(0).Color(), (platform::Color{1, 1, 1, 0.42f}));
    // Re-applying re-skins the same objects.
    art.Build(layout.BlockPx, layout.BlockRadiusPx);
    board->Apply(art, layout);
    EXPECT_EQ(Root().ChildCount(), 156u);
}

TEST_F(BoardVisualTest, ApplyPlacesThePanelsTilesAndHints) {
    // 22 dp = 57.75 -> 58; inset 2.625 -> 3; surface radius 54.75 -> 55.
    EXPECT_EQ(Border().Sprite(), art.WorldPanel(58));
    EXPECT_EQ(Border().DrawMode(), platform::SpriteDrawMode::Sliced);
    EXPECT_EQ(Border().Color(), Palette::BoardBorder);
    EXPECT_EQ(Border().Size(), (Vec2{984.75f, 984.75f}));
    EXPECT_EQ(PositionOf(Border()), (Vec2{540.0f, 1238.671875f}));
    EXPECT_EQ(Surface().Sprite(), art.WorldPanel(55));
    EXPECT_EQ(Surface().Color(), Palette::BoardBg);
    EXPECT_EQ(Surface().Size(), (Vec2{978.75f, 978.75f}));
    EXPECT_EQ(PositionOf(Surface()), layout.BoardCenter);
    EXPECT_EQ(Flash().Sprite(), Border().Sprite());
    EXPECT_EQ(Flash().Size(), Border().Size());

    for (int i : {0, 9, 63}) {
        EXPECT_EQ(Empty(i).Sprite(), art.White());
        EXPECT_EQ(Empty(i).Color(), Palette::CellEmpty);
        EXPECT_EQ(PositionOf(Empty(i)), layout.CellCenter(i));
        EXPECT_EQ(PositionOf(Block(i)), layout.CellCenter(i));
    }
    EXPECT_EQ(PositionOf(Empty(0)), (Vec2{65.625f + 59.296875f, 1713.046875f - 59.296875f}));

    EXPECT_EQ(RowHint(2).Sprite(), art.WorldPanel(24));
    EXPECT_EQ(RowHint(2).Color(), Palette::LineHint);
    EXPECT_EQ(RowHint(2).Size(), (Vec2{layout.GridSize, layout.Cell}));
    EXPECT_EQ(PositionOf(RowHint(2)), (Vec2{540.0f, layout.CellCenter(0, 2).Y}));
    EXPECT_EQ(ColHint(5).Size(), (Vec2{layout.Cell, layout.GridSize}));
    EXPECT_EQ(PositionOf(ColHint(5)), (Vec2{layout.CellCenter(5, 0).X, layout.BoardCenter.Y}));
}

TEST_F(BoardVisualTest, SyncShowsFilledCellsAndRedrawsOnlyChanges) {
    core::Board b{};
    b[0] = 1;
    b[10] = 7;
    board->Sync(b);
    EXPECT_TRUE(Block(0).Enabled());
    EXPECT_EQ(Block(0).Sprite(), art.Blocks()[0]);
    EXPECT_EQ(Block(10).Sprite(), art.Blocks()[6]);
    EXPECT_FALSE(Block(1).Enabled());

    // A colour change only swaps the sprite: the running bump goes on.
    board->Settle(std::vector<int32_t>{10});
    board->Tick(0.05f);
    const float mid = ScaleOf(Block(10));
    EXPECT_FLOAT_EQ(mid, 1.0f + 0.07f * 0.25f);
    b[10] = 3;
    board->Sync(b);
    EXPECT_EQ(Block(10).Sprite(), art.Blocks()[2]);
    EXPECT_EQ(ScaleOf(Block(10)), mid);

    // The same board again touches nothing, not even a sprite swapped behind the board's back.
    Block(0).SetSprite(nullptr);
    board->Sync(b);
    EXPECT_EQ(Block(0).Sprite(), nullptr);

    // Emptying stops the bump and resets the scale.
    b[10] = 0;
    board->Sync(b);
    EXPECT_FALSE(Block(10).Enabled());
    EXPECT_EQ(ScaleOf(Block(10)), 1.0f);
    b[10] = 4;
    board->Sync(b);
    board->Tick(0.01f);
    EXPECT_EQ(ScaleOf(Block(10)), 1.0f);
}

TEST_F(BoardVisualTest, ApplyRedrawsEveryBlockFromTheNewArt) {
    core::Board b{};
    b[5] = 2;
    b[63] = 6;
    board->Sync(b);
    Block(5).SetSprite(nullptr);
    art.Build(layout.BlockPx, layout.BlockRadiusPx);
    board->Apply(art, layout);
    EXPECT_EQ(Block(5).Sprite(), art.Blocks()[1]);
    EXPECT_EQ(Block(63).Sprite(), art.Blocks()[5]);
    EXPECT_FALSE(Block(63).Sprite()->Destroyed());
    EXPECT_TRUE(Block(63).Enabled());
    EXPECT_FALSE(Block(62).Enabled());
    EXPECT_EQ(Empty(0).Sprite(), art.White());
}

TEST_F(BoardVisualTest, SettleBumpsPlacedBlocksAndSkipsClearedOnes) {
    core::Board b{};
    b[3] = 1;
    board->Sync(b);
    board->Settle(std::vector<int32_t>{3, 4, -1, 64});
    EXPECT_FLOAT_EQ(ScaleOf(Block(3)), 1.07f);
    EXPECT_EQ(ScaleOf(Block(4)), 1.0f) << "a cleared cell does not bump";
    float last = ScaleOf(Block(3));
    for (int i = 0; i < 5; ++i) {
        board->Tick(0.02f);
        EXPECT_LT(ScaleOf(Block(3)), last);
        last = ScaleOf(Block(3));
    }
    board->Tick(0.02f);
    EXPECT_EQ(ScaleOf(Block(3)), 1.0f);
    b[4] = 2;
    board->Sync(b);
    board->Tick(0.02f);
    EXPECT_EQ(ScaleOf(Block(4)), 1.0f);
}

TEST_F(BoardVisualTest, IntroSweepsDiagonallyWithAnOvershoot) {
    core::Board b{};
    b[0] = 1;   // top-left: waits at most 0.03 s
    b[63] = 2;  // bottom-right: waits 0.308 s plus at most 0.03 s
    board->Sync(b);
    board->PlayIntro();
    EXPECT_EQ(ScaleOf(Block(0)), 0.0f);
    EXPECT_EQ(ScaleOf(Block(63)), 0.0f);
    EXPECT_EQ(ScaleOf(Block(1)), 1.0f);

    const float step = 0.001f;
    float peak0 = 0.0f;
    int firstMove63 = -1;
    for (int i = 1; i <= 700; ++i) {
        board->Tick(step);
        peak0 = std::max(peak0, ScaleOf(Block(0)));
        if (firstMove63 < 0 && ScaleOf(Block(63)) > 0.0f) firstMove63 = i;
        if (i == 35) {
            EXPECT_GT(ScaleOf(Block(0)), 0.0f) << "the top-left block has started";
        }
    }
    EXPECT_GE(firstMove63 * step, 0.308f);
    EXPECT_LE(firstMove63 * step, 0.338f + 2 * step);
    EXPECT_NEAR(peak0, 1.15f, 0.01f);
    EXPECT_EQ(ScaleOf(Block(0)), 1.0f);
    EXPECT_EQ(ScaleOf(Block(63)), 1.0f);
}

TEST_F(BoardVisualTest, IntroOnAnEmptyBoardAndOnEmptiedCells) {
    board->PlayIntro();
    Ticks(60);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(ScaleOf(Block(i)), 1.0f);

    core::Board b{};
    b[0] = 1;
    board->Sync(b);
    board->PlayIntro();
    Ticks(6);  // past the wait, mid pop-in
    b[0] = 0;
    board->Sync(b);
    EXPECT_EQ(ScaleOf(Block(0)), 1.0f);
    b[0] = 5;
    board->Sync(b);
    EXPECT_TRUE(Block(0).Enabled());
    Ticks(3);
    EXPECT_EQ(ScaleOf(Block(0)), 1.0f) << "a refilled cell shows at once, no pop-in left over";
}

TEST_F(BoardVisualTest, FlashFadesOverStrengthTimesAThirdOfASecond) {
    board->Flash(0.9f);
    EXPECT_TRUE(Flash().Enabled());
    EXPECT_EQ(Flash().Color(), (platform::Color{1, 1, 1, 0.9f}));
    board->Tick(Dt);
    const float left = 0.9f - Dt / 0.35f;
    EXPECT_FLOAT_EQ(Flash().Color().A, left * left);
    Ticks(17);  // 18 frames: 0.3 s
    EXPECT_TRUE(Flash().Enabled());
    board->Tick(Dt);  // 19 frames: 0.317 s > 0.9 x 0.35
    EXPECT_FALSE(Flash().Enabled());
}

TEST_F(BoardVisualTest, GhostShowsThePieceAtItsCells) {
    const core::Piece big(1, core::Shapes::Find("square3"), 4);
    ASSERT_NE(big.Shape(), nullptr);
    ASSERT_EQ(big.Size(), 9);
    board->ShowGhost(big, 2, 3);
    for (int k = 0; k < 9; ++k) {
        EXPECT_TRUE(Ghost(k).Enabled());
        EXPECT_EQ(Ghost(k).Sprite(), art.Blocks()[3]);
        const core::Cell c = big.Cells()[static_cast<size_t>(k)];
        EXPECT_EQ(PositionOf(Ghost(k)), layout.CellCenter(2 + c.Col, 3 + c.Row));
    }
    const core::Piece dot(2, core::Shapes::Find("dot"), 7);
    ASSERT_NE(dot.Shape(), nullptr);
    board->ShowGhost(dot, 7, 0);
    EXPECT_TRUE(Ghost(0).Enabled());
    EXPECT_EQ(Ghost(0).Sprite(), art.Blocks()[6]);
    EXPECT_EQ(PositionOf(Ghost(0)), layout.CellCenter(7, 0));
    for (int k = 1; k < 9; ++k) EXPECT_FALSE(Ghost(k).Enabled());
    EXPECT_EQ(Ghost(0).Color(), (platform::Color{1, 1, 1, 0.42f}));
    board->HideGhost();
    EXPECT_FALSE(Ghost(0).Enabled());
}

TEST_F(BoardVisualTest, HintsFollowTheLineMask) {
    struct Case {
        uint32_t bits;
        std::vector<int> rows, cols;
    };
    for (const Case& c :
         {Case{0x0001u, {0}, {}}, Case{0x8000u, {}, {7}}, Case{0x2481u, {0, 7}, {2, 5}},
          Case{0xFFFFu, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}}, Case{0u, {}, {}}}) {
        board->ShowHints(c.bits);
        for (int l = 0; l < 8; ++l) {
            EXPECT_EQ(RowHint(l).Enabled(), std::count(c.rows.begin(), c.rows.end(), l) == 1)
                << c.bits << " row " << l;
            EXPECT_EQ(ColHint(l).Enabled(), std::count(c.cols.begin(), c.cols.end(), l) == 1)
                << c.bits << " col " << l;
        }
    }
}

int Byte(float c) {
    return static_cast<int>(std::lrint(c * 255.0f));
}

void ExpectPixel(const platform::Image& frame, Vec2 at, platform::Color c, const char* what) {
    const auto p = frame.At(static_cast<int>(at.X), static_cast<int>(at.Y));
    EXPECT_NEAR(p[0], Byte(c.R), 2) << what;
    EXPECT_NEAR(p[1], Byte(c.G), 2) << what;
    EXPECT_NEAR(p[2], Byte(c.B), 2) << what;
}

// The board drawn off screen at 1080 x 2400, 420 dpi, by the real SDL backend (its software renderer
// under the dummy driver, which LeakSanitizer can check, unlike Mesa's).
TEST(BoardVisualPicture, DrawsBorderTilesBlocksAndHints) {
    auto app = platform::test::MakeApp("dummy", 1080, 2400, false);
    const platform::InstalledServices services;
    const Layout layout = Layout::Compute(1080, 2400, {0, 0, 1080, 2400}, 420.0f);
    platform::test::PixelCamera(app->Scene(), 1080, 2400, Palette::Bg);
    Art art;
    art.Build(layout.BlockPx, layout.BlockRadiusPx);
    BoardVisual board(app->Scene().CreateObject("World"));
    board.Apply(art, layout);
    core::Board b{};
    for (int32_t c = 0; c < 7; ++c) b[static_cast<size_t>(56 + c)] = c + 1;  // bottom row but its last cell
    b[0] = 5;
    board.Sync(b);
    board.ShowHints(1u << 3);  // row 3
    app->Step();
    const platform::Image frame = app->Capture();
    if (const char* keep = std::getenv("TILEWICK_KEEP_PICTURES"))
        frame.WritePng(std::string(keep) + "/board.png");

    const float half = layout.BoardSize / 2.0f;
    const Vec2 c = layout.BoardCenter;
    ExpectPixel(frame, {c.X, c.Y + half - 1.5f}, Palette::BoardBorder, "the rim at the top edge");
    ExpectPixel(frame, {c.X - half + 8, c.Y}, Palette::BoardBg, "the surface inside the rim");
    ExpectPixel(frame, {c.X, c.Y + half + 20}, Palette::Bg, "above the board");
    const Vec2 gap = layout.CellCenter(3, 5) + Vec2{layout.Cell / 2.0f, 0};
    ExpectPixel(frame, gap, Palette::BoardBg, "between two tiles");
    ExpectPixel(frame, layout.CellCenter(2, 5), Palette::CellEmpty, "an empty tile");
    ExpectPixel(frame, layout.CellCenter(0, 0), Palette::Block(5), "a block of colour 5");
    for (int32_t col = 0; col < 7; ++col)
        ExpectPixel(frame, layout.CellCenter(col, 7), Palette::Block(col + 1), "the bottom row's blocks");
    ExpectPixel(frame, layout.CellCenter(7, 7), Palette::CellEmpty, "the empty corner");
    // The hinted row: the empty tile under a translucent Accent wash.
    const auto tile = Palette::CellEmpty;
    const auto hint = Palette::LineHint;
    const platform::Color washed{tile.R + hint.A * (hint.R - tile.R), tile.G + hint.A * (hint.G - tile.G),
                                 tile.B + hint.A * (hint.B - tile.B), 1};
    ExpectPixel(frame, layout.CellCenter(4, 3), washed, "a hinted empty tile");
}

}  // namespace
}  // namespace tilewick
