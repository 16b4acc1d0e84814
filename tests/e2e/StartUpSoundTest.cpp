// Sounds at start-up: the eight clips render while the first frames run (on the worker pool, or one a
// frame without one), and what the game asks for meanwhile is heard once its clip is there, in order.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/GameHarness.h"
#include "tests/support/WaitUntil.h"

namespace tilewick::testing {
namespace {

class StartUpSound : public GameHarness, public ::testing::WithParamInterface<bool> {
protected:
    // Frames until `done` holds. Without the pool a clip renders each frame: eight frames and a few
    // more. With the pool, frames as slow as real ones while the pool threads render, for as long as
    // they take on a busy machine (a bound in time, not in frames, that only catches a hang).
    template <typename Done>
    bool FramesUntil(Done done) {
        if (!GetParam()) return StepUntil(done, 20);
        return WaitUntil(done, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Frames();
        });
    }
};

TEST_P(StartUpSound, SoundsAskedForInTheFirstFrameAreHeardInOrder) {
    SetWorkers(GetParam());
    SetWaitForSounds(false);
    Start();
    // The opening asked for the spawn sound at the boot; a piece picked up in the first frame asks
    // for the pick-up.
    int32_t slot = 0;
    while (!Game().Hand()[static_cast<size_t>(slot)]) ++slot;
    MouseDown(Screen().SlotCenter(slot));
    Frames();
    EXPECT_EQ(Controller().DragSlot(), slot);
    if (!GetParam()) {
        EXPECT_FALSE(Controller().Sound().Ready()) << "without a pool the first frame renders nothing";
        EXPECT_EQ(Controller().Sound().Waiting(), 2u);
    }
    ASSERT_TRUE(FramesUntil([&] { return Controller().Sound().Waiting() == 0; }));
    EXPECT_EQ(NewSounds(), (std::vector<std::string>{"Spawn", "PickUp"})) << "voices 0 and 1, in order";
    ASSERT_TRUE(FramesUntil([&] { return Controller().Sound().Ready(); }));

    std::vector<float> mixed(4800);
    platform::Services::Current().Audio->GetMixer().Mix(mixed.data(), static_cast<int>(mixed.size()), 1);
    EXPECT_TRUE(std::any_of(mixed.begin(), mixed.end(), [](float s) { return s != 0.0f; })) << "heard";
}

INSTANTIATE_TEST_SUITE_P(Threads, StartUpSound, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WorkerPool" : "MainThread";
                         });

}  // namespace
}  // namespace tilewick::testing
