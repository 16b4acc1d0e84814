// The board and the HUD drawn together off-screen at 1080 x 2400 by the real SDL backend, from a fixed
// board (no controller): the picture is written as a PNG into the test's temporary folder and checked at
// known places.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <vector>

#include "core/Board.h"
#include "core/ClearResult.h"
#include "core/MoveResult.h"
#include "core/Shapes.h"
#include "game/Art.h"
#include "game/BoardVisual.h"
#include "game/Hud.h"
#include "game/Layout.h"
#include "game/Palette.h"
#include "platform/AppInfo.h"
#include "platform/Image.h"
#include "platform/RandomSource.h"
#include "platform/Services.h"
#include "platform/desktop/DesktopStartup.h"
#include "tests/platform/GfxTestSupport.h"

// LeakSanitizer's switch, present only in sanitized builds: the GL driver behind SDL's off-screen
// renderer keeps allocations until the process ends, which are not the game's leaks.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

namespace tilewick {
namespace {

struct DriverAllocationsAreNotLeaks {
    DriverAllocationsAreNotLeaks() {
        if (__lsan_disable) __lsan_disable();
    }
    ~DriverAllocationsAreNotLeaks() {
        if (__lsan_enable) __lsan_enable();
    }
};

using Rgba = std::array<uint8_t, 4>;

constexpr int Width = 1080;
constexpr int Height = 2400;

Rgba Bytes(platform::Color c) {
    auto b = [](float v) { return static_cast<uint8_t>(std::lrint(v * 255.0f)); };
    return {b(c.R), b(c.G), b(c.B), 255};
}

::testing::AssertionResult Near(Rgba actual, Rgba expected, int tolerance = 3) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(actual[i]) - int(expected[i])) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << int(actual[0]) << ", " << int(actual[1]) << ", " << int(actual[2])
                   << "), want (" << int(expected[0]) << ", " << int(expected[1]) << ", " << int(expected[2])
                   << ")";
    return ::testing::AssertionSuccess();
}

// Bottom row full in colours 1..7 and 1 again, column 0 full in colour 5, and one block of colour 6
// in the middle; everything else empty.
core::Board FixedBoard() {
    core::Board b{};
    for (int c = 0; c < 8; ++c) b[static_cast<size_t>(7 * 8 + c)] = c % 7 + 1;
    for (int r = 0; r < 7; ++r) b[static_cast<size_t>(r * 8)] = 5;
    b[3 * 8 + 4] = 6;
    return b;
}

class HudPictureTest : public ::testing::Test {
protected:
    HudPictureTest() : app(platform::test::MakeApp("offscreen", Width, Height, false)) {
        platform::Scene& scene = app->Scene();
        platform::test::PixelCamera(scene, Width, Height, Palette::Bg);
        board = std::make_unique<BoardVisual>(scene.CreateObject("World"));
        hud = std::make_unique<Hud>(scene.CreateObject("Tilewick"));
        art.Build(layout.BlockPx, layout.BlockRadiusPx);
        board->Apply(art, layout);
        board->Sync(FixedBoard());
        hud->Apply(layout, art);
        hud->SetScore(12345, false);
        hud->SetBest(40210);
        hud->SetCombo(3, 2);
        hud->SetSound(true);
    }
    ~HudPictureTest() override {
        hud.reset();
        board.reset();
        art.Release();  // textures go while the renderer is still there
        app.reset();
    }

    platform::Image Picture(const std::string& file) {
        app->Step();
        platform::Image image = app->Capture();
        const std::string path = ::testing::TempDir() + file;
        EXPECT_TRUE(image.WritePng(path));
        std::printf("picture: %s\n", path.c_str());
        return image;
    }

    // Pixel under a screen position.
    static Rgba At(const platform::Image& image, platform::Vec2 p) {
        return image.At(static_cast<int>(p.X), static_cast<int>(p.Y));
    }

    DriverAllocationsAreNotLeaks _lsan;  // first in, last out: spans the App's whole life
    platform::InstalledServices _services;
    std::unique_ptr<platform::App> app;
    const Layout layout = Layout::Compute(Width, Height, {0, 0, Width, Height}, 420.0f);
    Art art;
    std::unique_ptr<BoardVisual> board;
    std::unique_ptr<Hud> hud;
};

TEST_F(HudPictureTest, BoardAndHeaderAtKnownPlaces) {
    const platform::Image image = Picture("hud-board-1080x2400.png");
    ASSERT_EQ(image.Width(), Width);
    ASSERT_EQ(image.Height(), Height);

    // The border: a 3-pixel ring at the board's left edge (47.625 to 50.625), then the surface.
    const float boardLeft = layout.CenterX - layout.BoardSize / 2.0f;
    EXPECT_TRUE(Near(At(image, {boardLeft + 1.5f, layout.BoardCenter.Y}), Bytes(Palette::BoardBorder)));
    EXPECT_TRUE(Near(At(image, {boardLeft + 10.0f, layout.BoardCenter.Y}), Bytes(Palette::BoardBg)));
    EXPECT_TRUE(Near(At(image, {boardLeft - 3.0f, layout.BoardCenter.Y}), Bytes(Palette::Bg)));

    // An empty tile, blocks in their colours at their cell centres.
    EXPECT_TRUE(Near(At(image, layout.CellCenter(4, 2)), Bytes(Palette::CellEmpty)));
    EXPECT_TRUE(Near(At(image, layout.CellCenter(4, 3)), Bytes(Palette::Block(6))));
    EXPECT_TRUE(Near(At(image, layout.CellCenter(3, 7)), Bytes(Palette::Block(4))));
    EXPECT_TRUE(Near(At(image, layout.CellCenter(0, 2)), Bytes(Palette::Block(5))));
    // Between two blocks of the bottom row the surface shows through the gap.
    const platform::Vec2 gap = layout.CellCenter(5, 7) + platform::Vec2{layout.Cell / 2.0f, 0.0f};
    EXPECT_TRUE(Near(At(image, gap), Bytes(Palette::BoardBg)));

    // The score "12,345": ink in the primary text colour, centred on the screen's centre line, inside
    // the label's height; the header row beside it stays background.
    const platform::Rect score = hud->Root().Child(0).Child(13).LayoutRect();
    ASSERT_EQ(hud->Root().Child(0).Child(13).Name(), "Score");
    int ink = 0;
    int minX = Width;
    int maxX = 0;
    for (int y = static_cast<int>(score.Y); y < static_cast<int>(score.Max().Y); ++y)
        for (int x = 0; x < Width; ++x)
            if (Near(image.At(x, y), Bytes(Palette::Text), 12)) {
                ++ink;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    EXPECT_GT(ink, 3000) << "six glyphs at 121 px";
    EXPECT_NEAR((minX + maxX) / 2.0, layout.CenterX, 4.0);
    EXPECT_GT(maxX - minX, 250) << "about six digit widths";
    EXPECT_LT(maxX - minX, 0.6f * layout.BoardSize);
    EXPECT_TRUE(Near(At(image, {layout.CenterX, score.Max().Y + 2.0f}), Bytes(Palette::Bg)));

    // Live combo pips: pip 0 spent (faint at half alpha over the background), pips 1 and 2 in Accent.
    const float right = layout.CenterX + layout.BoardSize / 2.0f;
    const float pipY = layout.HeaderY - 27.0f * layout.Dp;
    EXPECT_TRUE(Near(At(image, {right - 3.0f * layout.Dp, pipY}), Bytes(Palette::Accent)));
    EXPECT_FALSE(Near(At(image, {right - 21.0f * layout.Dp, pipY}), Bytes(Palette::Accent), 40));
}

TEST_F(HudPictureTest, GameOverCardCoversTheBoard) {
    hud->ShowGameOver(12345, 42, Stats(20000, 12, 300, 4), false);
    hud->Tick(0.5f);  // the fade is complete
    const platform::Image image = Picture("hud-gameover-1080x2400.png");
    // The card's fill at the middle of its left margin; the dimmed board outside the card, darker than
    // the surface it covers.
    const platform::Rect card = hud->Root().Child(0).Child(17).Child(1).LayoutRect();
    EXPECT_TRUE(Near(At(image, {card.X + 20.0f, card.Center().Y + 60.0f}), Bytes(Palette::BgAccent)));
    EXPECT_TRUE(Near(At(image, {card.X + 1.0f, card.Center().Y}), Bytes(Palette::BoardBorder)));
    const Rgba dimmed = At(image, layout.CellCenter(0, 0));  // row 0 lies above the card
    const Rgba block = Bytes(Palette::Block(5));
    EXPECT_LT(dimmed[2], block[2] / 4) << "the dim layer darkens the blue block";
    EXPECT_GT(dimmed[2], dimmed[0]) << "but it still shows through";
    // The play-again button in Accent, left of its text.
    const platform::Rect play = hud->PlayAgainRect();
    EXPECT_TRUE(
        Near(At(image, {play.X + 8.0f * layout.Dp + 10.0f, play.Center().Y}), Bytes(Palette::Accent)));
}

TEST_F(HudPictureTest, PopupOverTheBoardAndUpdatePill) {
    auto clears = std::make_shared<const core::ClearResult>(std::vector<int32_t>{7}, std::vector<int32_t>{0},
                                                            std::vector<int32_t>{});
    const core::MoveResult move{0,
                                core::Piece(1, core::Shapes::Find("dot"), 1),
                                0,
                                0,
                                {56},
                                clears,
                                {},
                                2,
                                {1, 100, 200, 201, 2},
                                false,
                                false,
                                false};
    hud->ShowMove(move);
    hud->Tick(0.3f);  // holding: in place, opaque, scale 1
    hud->SetUpdate(UpdateState::Available, 0.0f, "1.2");
    const platform::Image image = Picture("hud-popup-1080x2400.png");

    // "+201" in Accent on the line 14 dp below the board's centre.
    const float pointsY = layout.BoardCenter.Y - 14.0f * layout.Dp;
    int accent = 0;
    for (int x = 0; x < Width; ++x)
        if (Near(image.At(x, static_cast<int>(pointsY)), Bytes(Palette::Accent), 10)) ++accent;
    EXPECT_GT(accent, 40) << "the points line crosses its own centre line in Accent";

    // The pill: an Accent rim 4 pixels wide around a BgAccent fill, 840 pixels wide at 291 px.
    const platform::Rect pill = hud->Root().Child(0).Child(14).LayoutRect();
    EXPECT_TRUE(Near(At(image, {pill.Center().X, pill.Y + 1.5f}), Bytes(Palette::Accent)));
    EXPECT_TRUE(Near(At(image, {pill.X + 60.0f, pill.Center().Y}), Bytes(Palette::BgAccent)));
    EXPECT_TRUE(Near(At(image, {pill.X - 3.0f, pill.Center().Y}), Bytes(Palette::Bg)));
}

}  // namespace
}  // namespace tilewick
