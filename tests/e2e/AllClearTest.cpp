// A move that empties the board, played through the controller with all its feedback.
#include <gtest/gtest.h>

#include "game/Effects.h"
#include "game/Haptics.h"
#include "tests/e2e/GameHarness.h"
#include "tests/e2e/SceneQuery.h"
#include "tests/support/AllClearSearch.h"

using namespace tilewick;
using namespace tilewick::testing;

namespace {

class AllClear : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        // Seed 1 has an all-clear within reach of the search; API level 29's legacy constants tell
        // BigClear (LongPress) from Clear (KeyboardTap).
        Start(1, 29);
        Frames(60);
    }
};

TEST_F(AllClear, BurstsFlashesShakesAndUsesTheBigHaptic) {
    const std::optional<std::vector<Placement>> moves = FindAllClear(Game());
    ASSERT_TRUE(moves) << "no all-clear found for this seed";
    for (size_t i = 0; i + 1 < moves->size(); ++i)
        PlayMove((*moves)[i].Slot, (*moves)[i].Col, (*moves)[i].Row);
    Bridge().RunUiThread();
    const int bigBefore = Haptics(tilewick::Haptics::LongPress);
    const int allClearsBefore = Game().AllClears();

    const Placement last = moves->back();
    PlayMove(last.Slot, last.Col, last.Row);
    ASSERT_EQ(Game().AllClears(), allClearsBefore + 1);
    const platform::SceneObject& root = *App().Scene().Find("Tilewick");
    EXPECT_GT(CountShown(root, "Pop"), 0);
    EXPECT_GE(CountShown(root, "Shard"), 64);  // the burst on top of the cleared cells' shards
    EXPECT_EQ(CountShown(root, "Flash") - CountShown(root, "Pop"), 1);  // the board's flash, pops' own aside
    const platform::Vec3 shake = Controller().World().LocalPosition();
    EXPECT_GT(shake.X * shake.X + shake.Y * shake.Y, 0.0f);
    EXPECT_EQ(Haptics(tilewick::Haptics::LongPress) - bigBefore, 1);
    const auto sounds = NewSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "AllClear"), sounds.end());
    Frames(240);  // the burst's shards fly for up to 0.9 s after their delays
    EXPECT_EQ(CountShown(root, "Shard"), 0);
    EXPECT_EQ(Controller().World().LocalPosition(), (platform::Vec3{0, 0, 0}));
}

}  // namespace
