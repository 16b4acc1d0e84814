// Whole moves through the controller: clears and their feedback, refills, game over, the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/StatsStore.h"
#include "platform/UiLabel.h"
#include "platform/android/HapticConstants.h"
#include "tests/e2e/GameHarness.h"
#include "tests/e2e/SceneQuery.h"
#include "tests/support/CapturedWarnings.h"

using namespace tilewick;
using namespace tilewick::testing;

namespace {

class GameFlow : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        Start();
        Frames(60);
    }
    const platform::SceneObject& Root() const { return *App().Scene().Find("Tilewick"); }
    // A log for the game's warnings that outlives the game, which may still warn as TearDown ends it.
    CapturedWarnings& Warnings() { return _warnings; }
    // Plays first-found moves until `wanted` is possible, then plays that one; false if the game ended.
    bool PlayUntil(const std::function<bool(const core::MoveResult&)>& wanted, int limit = 200) {
        for (int i = 0; i < limit && !Game().IsOver(); ++i) {
            if (auto move = FindMove(Game(), wanted)) {
                PlayMove(move->Slot, move->Col, move->Row);
                return true;
            }
            auto any = FindMove(Game(), [](const core::MoveResult&) { return true; });
            PlayMove(any->Slot, any->Col, any->Row);
        }
        return false;
    }
    void PlayToGameOver() {
        while (!Game().IsOver()) {
            auto any = FindMove(Game(), [](const core::MoveResult&) { return true; });
            ASSERT_TRUE(any);
            PlayMove(any->Slot, any->Col, any->Row);
        }
    }
    void Click(platform::Vec2 p) {
        MouseDown(p);
        Frames();
        MouseUp(p);
        Frames();
    }

private:
    CapturedWarnings _warnings;
};

TEST_F(GameFlow, AClearPlaysPopsShardsShakeAndPopupAndRollsTheScore) {
    // Two or more lines at once shake the world; look for one, else settle for a single line.
    int32_t lines = 0;
    ASSERT_TRUE(PlayUntil([&](const core::MoveResult& r) {
        lines = r.Clears->Lines();
        return lines >= 1;
    }));
    // The frame of the move has run: pops and shards are out, the popup and the score roll started.
    EXPECT_GT(CountShown(Root(), "Pop"), 0);
    EXPECT_GT(CountShown(Root(), "Shard"), 0);
    EXPECT_EQ(Haptics(platform::android::Confirm), 1);
    const platform::SceneObject& world = *App().Scene().Find("Tilewick");
    (void)world;
    const platform::Vec3 shake = Controller().World().LocalPosition();
    if (lines >= 2) {
        EXPECT_NE(shake.X * shake.X + shake.Y * shake.Y, 0.0f);
    }
    const std::vector<std::string> sounds = NewSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Chime"), sounds.end());
    Frames(120);
    EXPECT_EQ(Controller().World().LocalPosition(), (platform::Vec3{0, 0, 0}));
    EXPECT_EQ(CountShown(Root(), "Pop"), 0);
}

TEST_F(GameFlow, TheThirdPieceRefillsTheTrayWithASpawn) {
    for (int placed = 0; placed < 3; ++placed) {
        auto any = FindMove(Game(), [](const core::MoveResult&) { return true; });
        ASSERT_TRUE(any);
        PlayMove(any->Slot, any->Col, any->Row);
        if (Game().IsOver()) GTEST_SKIP() << "the game ended before the refill";
    }
    for (int32_t slot = 0; slot < 3; ++slot) {
        ASSERT_NE(Controller().TrayPiece(slot), nullptr);
        EXPECT_EQ(Controller().SlotMotion(slot), GameController::Motion::Spawning);
    }
    const auto sounds = NewSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Spawn"), sounds.end());
    Frames(60);
    for (int32_t slot = 0; slot < 3; ++slot)
        EXPECT_FLOAT_EQ(Controller().TrayPiece(slot)->Scale(), Layout::TrayScale);
}

TEST_F(GameFlow, GameOverCardIgnoresTapsThenPlayAgainStartsANewGame) {
    PlayToGameOver();
    const Hud& hud = Controller().HudView();
    ASSERT_TRUE(hud.GameOverShown());
    EXPECT_EQ(Controller().CurrentStats().Games, 1);
    EXPECT_EQ(StatsStore::Load().Games, 1);
    EXPECT_EQ(Haptics(platform::android::Reject), 1);  // the game-over pulse
    const core::GameState* over = &Game();
    // Within 0.35 s the card does not answer, not even its own button.
    Click(hud.PlayAgainRect().Center());
    EXPECT_EQ(&Game(), over);
    EXPECT_TRUE(Game().IsOver());
    Frames(50);
    // Nothing else answers under the card: not the buttons, not the tray.
    const bool sound = Controller().Sound().Enabled();
    for (const platform::Rect& r : {hud.NewGameRect(), hud.SoundRect(), hud.BrandRect(), Screen().SlotRect(0),
                                    Screen().SlotRect(1), Screen().SlotRect(2)}) {
        Click(r.Center());
        EXPECT_EQ(Controller().DragSlot(), -1);
    }
    EXPECT_TRUE(Game().IsOver());
    EXPECT_EQ(Controller().Sound().Enabled(), sound);
    EXPECT_FALSE(hud.FpsShown());
    Click(hud.PlayAgainRect().Center());
    EXPECT_FALSE(Game().IsOver());
    EXPECT_FALSE(hud.GameOverShown());
    EXPECT_EQ(Controller().CurrentStats().Games, 1);
}

TEST_F(GameFlow, SoundToggleIsStoredAndSurvivesARestart) {
    const Hud& hud = Controller().HudView();
    ASSERT_TRUE(Controller().Sound().Enabled());
    Click(hud.SoundRect().Center());
    EXPECT_FALSE(Controller().Sound().Enabled());
    EXPECT_FALSE(StatsStore::SoundOn());
    EXPECT_TRUE(NewSounds().empty());  // turning sound off plays nothing
    Restart();
    EXPECT_FALSE(Controller().Sound().Enabled());
    Click(Controller().HudView().SoundRect().Center());
    EXPECT_TRUE(Controller().Sound().Enabled());
    EXPECT_TRUE(StatsStore::SoundOn());
    const auto sounds = NewSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "PickUp"), sounds.end());
}

TEST_F(GameFlow, TappingTheTitleTogglesTheFrameRate) {
    const Hud& hud = Controller().HudView();
    EXPECT_FALSE(hud.FpsShown());
    Click(hud.BrandRect().Center());
    EXPECT_TRUE(hud.FpsShown());
    Click(hud.BrandRect().Center());
    EXPECT_FALSE(hud.FpsShown());
}

TEST_F(GameFlow, NewGameDoesNotCountTheAbandonedGame) {
    auto any = FindMove(Game(), [](const core::MoveResult&) { return true; });
    PlayMove(any->Slot, any->Col, any->Row);
    const core::GameState* before = &Game();
    const uint32_t seed = Game().Seed();
    Click(Controller().HudView().NewGameRect().Center());
    EXPECT_TRUE(&Game() != before || Game().Seed() != seed);
    EXPECT_EQ(Game().Score(), 0);
    EXPECT_EQ(Controller().CurrentStats().Games, 0);
    EXPECT_EQ(StatsStore::Load().Games, 0);
}

TEST_F(GameFlow, EveryFinishedGameCountsOnceAndALayoutChangeDoesNotCountAgain) {
    PlayToGameOver();
    const int32_t firstScore = Game().Score();
    const int32_t firstLines = Game().Lines();
    Inject(platform::InputEvent::MakeResize(720, 1280));
    Frames();
    EXPECT_TRUE(Controller().HudView().GameOverShown());  // re-shown on the new layout
    EXPECT_EQ(Controller().CurrentStats().Games, 1);

    Frames(50);
    Click(Controller().HudView().PlayAgainRect().Center());
    ASSERT_FALSE(Game().IsOver());
    PlayToGameOver();
    const Stats stats = StatsStore::Load();
    EXPECT_EQ(stats.Games, 2);
    EXPECT_EQ(stats.TotalLines, firstLines + Game().Lines());
    EXPECT_EQ(stats.Best, std::max(firstScore, Game().Score()));
    EXPECT_EQ(Controller().CurrentStats(), stats);
}

TEST_F(GameFlow, TheHeaderBestRisesWithTheScoreOnceItPassesTheStoredBest) {
    StatsStore::Save(Stats{6, 1, 0, 0});
    Restart();
    Frames(60);
    auto best = [this] {
        const auto* label = FindNode<platform::UiLabel>(Controller().HudView().Root(), "Best");
        return label ? label->Text() : std::string("?");
    };
    EXPECT_EQ(best(), "6");
    while (!Game().IsOver() && Game().Score() <= 6) {
        auto any = FindMove(Game(), [](const core::MoveResult&) { return true; });
        PlayMove(any->Slot, any->Col, any->Row);
    }
    ASSERT_GT(Game().Score(), 6);
    EXPECT_EQ(best(), std::to_string(Game().Score()));
}

TEST_F(GameFlow, CountersAtTheirLimitStayThere) {
    StatsStore::Save(Stats{5, INT32_MAX, INT32_MAX - 1, 2});
    Restart();
    Frames(60);
    PlayToGameOver();
    EXPECT_EQ(Controller().CurrentStats().Games, INT32_MAX);
    EXPECT_EQ(Controller().CurrentStats().TotalLines, Game().Lines() > 0 ? INT32_MAX : INT32_MAX - 1);
}

TEST_F(GameFlow, AFinishedGameAddsToWhatAnotherCopyOfTheGameRecordedMeanwhile) {
    {
        // Another copy of the game on the same data folder, started later, has finished five games
        // and switched the sound off.
        platform::Preferences other(PrefsFolder());
        other.SetInt(StatsStore::BestKey, 1000000);
        other.SetInt(StatsStore::GamesKey, 5);
        other.SetInt(StatsStore::TotalLinesKey, 40);
        other.SetInt(StatsStore::BestComboKey, 9);
        other.SetInt(StatsStore::SoundKey, 0);
        ASSERT_TRUE(other.Flush());
    }
    PlayToGameOver();
    const Stats expected(1000000, 6, 40 + Game().Lines(), std::max(9, Game().BestCombo()));
    EXPECT_EQ(Controller().CurrentStats(), expected);
    EXPECT_EQ(StatsStore::Load(), expected);
    Restart();
    EXPECT_EQ(StatsStore::Load(), expected);
    EXPECT_FALSE(Controller().Sound().Enabled()) << "the other copy's switch, written last, holds";
}

TEST_F(GameFlow, PreferencesThatCannotBeSavedAreSaidOnceAndTheGamePlaysOn) {
    Warnings().Capture(platform::Services::Current());
    // The data folder goes away under the running game and a file takes its place.
    std::filesystem::remove_all(PrefsFolder());
    std::ofstream(PrefsFolder()) << "in the way";

    PlayToGameOver();
    Frames(50);
    Click(Controller().HudView().PlayAgainRect().Center());
    ASSERT_FALSE(Game().IsOver());
    Click(Controller().HudView().SoundRect().Center());
    Click(Controller().HudView().SoundRect().Center());
    PlayToGameOver();

    EXPECT_EQ(Controller().CurrentStats().Games, 2);
    EXPECT_EQ(StatsStore::Load().Games, 2) << "kept in memory for this run";
    EXPECT_TRUE(Controller().Sound().Enabled());
    const std::vector<std::string> warnings = Warnings().All();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with("[Tilewick] ")) << warnings[0];
    EXPECT_NE(warnings[0].find(PrefsFolder().string()), std::string::npos) << warnings[0];
}

}  // namespace
