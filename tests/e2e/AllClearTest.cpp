// A move that empties the board, played through the controller with all its feedback.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "core/GameState.h"
#include "core/Shapes.h"
#include "game/Effects.h"
#include "platform/android/HapticConstants.h"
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

}  // namespace
