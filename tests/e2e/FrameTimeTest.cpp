// Long frames: animations advance by at most 50 ms a frame, while the frame-rate reading counts the
// real time.
#include <gtest/gtest.h>

#include "platform/UiLabel.h"
#include "tests/e2e/GameHarness.h"
#include "tests/e2e/SceneQuery.h"

using namespace tilewick;
using namespace tilewick::testing;

namespace {

class SlowFrames : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        Start(7, 30, 0.2f);  // every frame takes 200 ms
    }
};

TEST_F(SlowFrames, AnimationsAdvanceFiftyMillisecondsAFrame) {
    // The tray's spawn takes 0.24 s: four 200 ms frames are 0.8 s of real time but only 0.2 s of
    // animation, so the first slot is still spawning; the fifth frame finishes it.
    Frames(4);
    EXPECT_EQ(Controller().SlotMotion(0), GameController::Motion::Spawning);
    Frames(1);
    EXPECT_EQ(Controller().SlotMotion(0), GameController::Motion::Resting);
}

TEST_F(SlowFrames, TheFrameRateReadingCountsTheRealTime) {
    const Hud& hud = Controller().HudView();
    MouseDown(hud.BrandRect().Center());
    Frames();
    MouseUp(hud.BrandRect().Center());
    ASSERT_TRUE(hud.FpsShown());
    Frames(3);  // 0.6 s of real time since the label was shown: 3 frames counted
    const platform::UiLabel* fps = FindNode<platform::UiLabel>(hud.Root(), "Fps");
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->Text(), "5 fps (target " + std::to_string(App().TargetFrameRate()) + ")");
}

}  // namespace
