// The game lets the frame loop rest only when nothing would change without input: after a frame in
// which the controller needs no next frame, every frame until the next input draws exactly the same
// picture. Checked frame by frame through the opening, a pick-up, a drag, a drop that goes back and
// a move that clears lines.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/DrawList.h"
#include "platform/PresentedFrame.h"
#include "tests/e2e/GameHarness.h"
#include "tests/e2e/SceneQuery.h"
#include "tests/support/WaitUntil.h"

using namespace tilewick;
using namespace tilewick::testing;

namespace {

// At 120 frames a second: the longest of the game's animations (the pop-in with its waits, the
// shards) end well within this.
constexpr int SettleFrames = 240;

class GameRest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        Start();
    }

    // One frame, `input` injected before it; fails when the frame changed the picture although the
    // frame before said nothing would move.
    void Step(bool input = false) {
        const bool couldRest = !Controller().NextWake().IsNow();
        Frames();
        platform::DrawList list;
        App().Scene().BuildDrawList(list);
        if (couldRest && !input && _kept) {
            EXPECT_TRUE(_shown.Shows(list)) << "frame " << App().FrameCount() << " moved after a rest";
        }
        _shown.Keep(list);
        _kept = true;
    }
    // Frames until the controller needs no next frame; false if it never came to rest. The animations
    // end within SettleFrames; what may be left runs in real time (a sound waits for the audio thread
    // to take it, slow on a busy machine), so the frames go on a millisecond apart until it has.
    bool Settle() {
        for (int i = 0; i < SettleFrames; ++i) {
            if (Controller().NextWake().IsNever()) return true;
            Step();
        }
        return WaitUntil([this] { return Controller().NextWake().IsNever(); },
                         [this] {
                             Step();
                             std::this_thread::sleep_for(std::chrono::milliseconds(1));
                         });
    }
    // The picture stays as it is for a while: the rest would have lost nothing.
    void StayStill() {
        for (int i = 0; i < SettleFrames / 2; ++i) Step();
        EXPECT_TRUE(Controller().NextWake().IsNever());
    }
    void Press(platform::Vec2 p) {
        MouseDown(p);
        Step(true);
    }
    void MoveTo(platform::Vec2 p) {
        MouseMove(p);
        Step(true);
    }
    void Release(platform::Vec2 p) {
        MouseUp(p);
        Step(true);
    }

private:
    platform::PresentedFrame _shown;
    bool _kept = false;
};

TEST_F(GameRest, TheOpeningMovesUntilItSettlesThenStaysStill) {
    EXPECT_TRUE(Controller().NextWake().IsNow());
    ASSERT_TRUE(Settle());
    StayStill();
}

TEST_F(GameRest, APickUpADragAndADropThatGoesBackComeToRestOnlyWhenStill) {
    ASSERT_TRUE(Settle());
    const platform::Vec2 from = Screen().SlotCenter(1);
    Press(from);
    EXPECT_TRUE(Controller().NextWake().IsNow()) << "the piece rises to the pointer";
    // Held still: the piece rises, then waits for the pointer without frames.
    ASSERT_TRUE(Settle());
    StayStill();
    MoveTo(from + platform::Vec2{0.0f, 300.0f});
    ASSERT_TRUE(Settle());
    // Let go far off the board: the piece flies back to its slot.
    const platform::Vec2 away{Screen().ScreenWidth * 0.02f, Screen().ScreenHeight * 0.02f};
    MoveTo(away);
    Release(away);
    EXPECT_TRUE(Controller().NextWake().IsNow()) << "the piece flies back";
    ASSERT_TRUE(Settle());
    StayStill();
}

TEST_F(GameRest, AMoveThatClearsLinesComesToRestOnceItsEffectsHaveEnded) {
    ASSERT_TRUE(Settle());
    const auto move = FindMove(Game(), [](const core::MoveResult& r) { return r.Clears->Lines() > 0; });
    ASSERT_TRUE(move) << "the opening position offers a clear";
    const platform::Vec2 from = Screen().SlotCenter(move->Slot);
    const platform::Vec2 to =
        DropPointFor(move->Slot, from, static_cast<float>(move->Col), static_cast<float>(move->Row));
    Press(from);
    MoveTo(to);
    Release(to);
    ASSERT_GT(Game().Lines(), 0);
    EXPECT_TRUE(Controller().NextWake().IsNow()) << "pops, shards, the popup and the score roll";
    ASSERT_TRUE(Settle());
    StayStill();
}

}  // namespace
