// Thousands of frames of random pointer input over several games: nothing crashes and the game's
// invariants hold throughout.
#include <gtest/gtest.h>

#include <random>

#include "core/BoardRules.h"
#include "tests/e2e/GameHarness.h"

using namespace tilewick;
using namespace tilewick::testing;

namespace {

class Soak : public GameHarness, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(Soak, RandomPointersKeepTheRules) {
    Start(GetParam());
    std::mt19937 random(GetParam());
    std::uniform_real_distribution<float> x(0.0f, static_cast<float>(Width));
    std::uniform_real_distribution<float> y(0.0f, static_cast<float>(Height));
    std::uniform_int_distribution<int> action(0, 99);

    const platform::Rect newGame = Controller().HudView().NewGameRect();
    std::uniform_int_distribution<int> cell(0, 7);
    bool down = false;
    platform::Vec2 pressedAt;
    bool touching = false;
    int finished = 0;
    bool wasOver = false;
    int32_t lastScore = 0;
    uint32_t lastSeed = Game().Seed();
    // Later games start from fresh seeds, so run until a few games have ended (or a generous cap).
    constexpr int WantedGames = 3;
    constexpr int MaxFrames = 300000;
    for (int frame = 0; frame < MaxFrames && finished < WantedGames; ++frame) {
        const int a = action(random);
        // Aim most presses at the tray, some anywhere; drops land anywhere, often on the board.
        const platform::Vec2 anywhere{x(random), y(random)};
        const platform::Vec2 inTray =
            Screen().SlotRect(a % 3).Center() + platform::Vec2{x(random) / 20.0f, y(random) / 40.0f};
        const bool avoidNewGame = newGame.Contains(anywhere);  // abandoning games would hide game overs
        if (!down && !touching && a < 25) {
            pressedAt = a < 20 || avoidNewGame ? inTray : anywhere;
            MouseDown(pressedAt);
            down = true;
        } else if (down && a < 70) {
            MouseMove(anywhere);
        } else if (down) {
            // Half the drops aim at a random board cell, so pieces land and games run to their end.
            const int32_t slot = Controller().DragSlot();
            const bool aim = slot >= 0 && a < 85;
            MouseUp(aim ? DropPointFor(slot, pressedAt, cell(random), cell(random)) : anywhere);
            down = false;
        } else if (!touching && a < 30) {
            TouchDown(0, inTray);
            touching = true;
        } else if (touching && a < 80) {
            TouchMove(0, anywhere);
            TouchDown(1, anywhere);  // a second finger now and then
        } else if (touching) {
            (a % 5 == 0 ? static_cast<void>(TouchCancel(0, anywhere)) : TouchUp(0, anywhere));
            TouchUp(1, anywhere);
            touching = false;
        }
        if (Game().IsOver() && a > 90) {
            Frames(50);  // past the card's 0.35 s
            MouseDown(Controller().HudView().PlayAgainRect().Center());
            Frames();
            MouseUp(Controller().HudView().PlayAgainRect().Center());
        }
        Frames();

        const core::GameState& game = Game();
        ASSERT_EQ(core::BoardRules::FindClears(game.Board())->Lines(), 0) << "frame " << frame;
        if (game.Seed() != lastSeed || game.Score() < lastScore) {
            ASSERT_EQ(game.Score(), 0) << "the score fell within a game at frame " << frame;
            lastSeed = game.Seed();
            wasOver = false;
        }
        lastScore = game.Score();
        const bool anyPiece =
            std::any_of(game.Hand().begin(), game.Hand().end(), [](const auto& p) { return p.has_value(); });
        ASSERT_TRUE(anyPiece) << "the tray was not refilled at frame " << frame;
        if (game.IsOver() && !wasOver) ++finished;
        wasOver = game.IsOver();
        ASSERT_EQ(Controller().CurrentStats().Games, finished) << "frame " << frame;
    }
    EXPECT_EQ(Controller().CurrentStats().Games, WantedGames)
        << "too few games finished to test the counting";
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Values(11u, 12u, 13u));

}  // namespace
