// A move that empties the board, played through the controller with all its feedback.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "core/GameState.h"
#include "core/Shapes.h"
#include "game/Effects.h"
#include "platform/DrawList.h"
#include "platform/android/HapticConstants.h"
#include "platform/sdl/SdlDrawBackend.h"
#include "tests/core/BoardText.h"
#include "tests/e2e/GameHarness.h"
#include "tests/e2e/SceneQuery.h"

using namespace tilewick;
using namespace tilewick::testing;

namespace {

// Seed 1's game one move before its all-clear, as bench/tools' find-all-clear prints it: bar2h at
// column 4 of row 2 completes the only filled row.
constexpr uint32_t Seed = 1;
constexpr int32_t LastSlot = 0;
constexpr int32_t LastCol = 4;
constexpr int32_t LastRow = 2;

core::Piece PieceOf(int32_t uid, const char* shape, int32_t color) {
    const core::ShapeDef* def = core::Shapes::Find(shape);
    EXPECT_NE(def, nullptr) << shape;
    return core::Piece(uid, def, color);
}

core::GameState OneMoveBeforeAllClear() {
    const core::Board board = core::testing::BoardFromRows({
        "........",
        "........",
        "4121..55",
        "........",
        "........",
        "........",
        "........",
        "........",
    });
    const core::Hand hand = {PieceOf(1, "bar2h", 4), PieceOf(2, "rect3x2", 6), std::nullopt};
    return core::GameState(Seed, 7, board, hand);
}

class AllClear : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        // API level 29's legacy constants tell BigClear (LongPress) from Clear (KeyboardTap).
        StartFrom(OneMoveBeforeAllClear(), 29);
        Frames(60);
    }
};

TEST(AllClearPosition, TheFixedPositionIsOneMoveBeforeAnAllClear) {
    core::GameState game = OneMoveBeforeAllClear();
    ASSERT_FALSE(game.IsOver());
    EXPECT_TRUE(std::any_of(game.Board().begin(), game.Board().end(), [](int32_t v) { return v != 0; }));
    const std::optional<core::MoveResult> move = game.Place(LastSlot, LastCol, LastRow);
    ASSERT_TRUE(move);
    EXPECT_TRUE(move->AllClear);
}

TEST_F(AllClear, BurstsFlashesShakesAndUsesTheBigHaptic) {
    Phone().RunUiThread();
    const int bigBefore = Haptics(platform::android::LongPress);
    const int allClearsBefore = Game().AllClears();

    PlayMove(LastSlot, LastCol, LastRow);
    ASSERT_EQ(Game().AllClears(), allClearsBefore + 1);
    const platform::SceneObject& root = *App().Scene().Find("Tilewick");
    EXPECT_GT(CountShown(root, "Pop"), 0);
    EXPECT_GE(CountShown(root, "Shard"), 64);  // the burst on top of the cleared cells' shards
    EXPECT_EQ(CountShown(root, "Flash") - CountShown(root, "Pop"), 1);  // the board's flash, pops' own aside
    const platform::Vec3 shake = Controller().World().LocalPosition();
    EXPECT_GT(shake.X * shake.X + shake.Y * shake.Y, 0.0f);
    EXPECT_EQ(Haptics(platform::android::LongPress) - bigBefore, 1);
    const auto sounds = NewSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "AllClear"), sounds.end());
    Frames(240);  // the burst's shards fly for up to 0.9 s after their delays
    EXPECT_EQ(CountShown(root, "Shard"), 0);
    EXPECT_EQ(Controller().World().LocalPosition(), (platform::Vec3{0, 0, 0}));
}

// The busiest frames the game draws: an all-clear's burst, pops and popup, with the next piece held
// over the board, each frame drawn by the SDL renderer. Their pictures share so few atlas pages that
// every one of these frames takes a handful of draw calls, on a large phone's screen as on a common one.
struct ScreenCase {
    int Width;
    int Height;
    float Dpi;
};

class AllClearOnScreen : public GameHarness, public ::testing::WithParamInterface<ScreenCase> {
protected:
    static constexpr int MostDrawCalls = 4;

    void SetUp() override {
        GameHarness::SetUp();
        SetScreen(GetParam().Width, GetParam().Height, GetParam().Dpi);
        StartFrom(OneMoveBeforeAllClear(), 30);
        Frames(60);
    }

    // The frame last stepped, drawn by the SDL renderer: its draw calls, and how many textures its
    // quads sample.
    std::pair<int, size_t> Drawn() {
        platform::DrawList frame;
        App().Scene().BuildDrawList(frame);
        auto& backend = dynamic_cast<platform::SdlDrawBackend&>(App().Backend());
        backend.Draw(frame);
        std::set<const platform::Texture*> textures;
        for (const platform::DrawQuad& q : frame.Quads)
            if (q.Texture) textures.insert(q.Texture);
        return {backend.LastStats().DrawCalls, textures.size()};
    }
};

TEST_P(AllClearOnScreen, TheBurstsFramesTakeAFewDrawCalls) {
    PlayMove(LastSlot, LastCol, LastRow);
    ASSERT_EQ(Game().AllClears(), 1);
    const platform::SceneObject& root = *App().Scene().Find("Tilewick");
    ASSERT_GT(CountShown(root, "Pop"), 0);
    int slot = 0;
    while (!Game().Hand()[static_cast<size_t>(slot)]) ++slot;
    const platform::Vec2 from = Screen().SlotCenter(slot);
    const platform::Vec2 boardCentre =
        Screen().GridTopLeft + platform::Vec2{Screen().GridSize / 2.0f, -Screen().GridSize / 2.0f};
    MouseDown(from);
    // Every frame while the pops show, the held piece moving to and fro over the board.
    for (int frame = 0; CountShown(root, "Pop") > 0; ++frame) {
        MouseMove(boardCentre + platform::Vec2{frame % 2 == 0 ? 0.0f : Screen().Cell, 0.0f});
        Frames();
        const auto [calls, textures] = Drawn();
        EXPECT_LE(calls, MostDrawCalls) << "frame " << frame;
        // Everything the frame shows was packed on one page: nothing left to switch between.
        EXPECT_EQ(textures, 1u) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, AllClearOnScreen,
                         ::testing::Values(ScreenCase{1080, 2400, 420.0f}, ScreenCase{1440, 3200, 560.0f},
                                           ScreenCase{1440, 3120, 560.0f}, ScreenCase{1600, 3840, 640.0f}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             return std::to_string(info.param.Width) + "x" +
                                    std::to_string(info.param.Height);
                         });

}  // namespace
