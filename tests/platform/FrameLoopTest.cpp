// The frame loop: Step runs one frame and returns at once; the desktop's Run paces frames to the
// target and waits on the event queue in between.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <thread>

#include "GfxTestSupport.h"
#include "platform/Behaviour.h"
#include "platform/FramePacer.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/sdl/testing/SdlEventQueue.h"

namespace tilewick::platform {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(FramePacerTest, DeadlinesFollowThePeriodAndALateFrameStartsANewSchedule) {
    FramePacer pacer;
    const Clock::time_point start{};
    pacer.Restart(start);
    // 100 fps: every 10 ms, whether a frame ended early or just before its deadline.
    EXPECT_EQ(pacer.Next(start + 1ms, 100), start + 10ms);
    EXPECT_EQ(pacer.Next(start + 19ms, 100), start + 20ms);
    // Ended 15 ms past its deadline: the next frame starts now, not in a rush of catch-up frames.
    EXPECT_EQ(pacer.Next(start + 45ms, 100), start + 45ms);
    EXPECT_EQ(pacer.Next(start + 46ms, 100), start + 55ms);
}

// Calls a function every frame, and counts pauses.
class EveryFrame : public Behaviour {
public:
    explicit EveryFrame(std::function<void()> f) : _f(std::move(f)) {}
    void OnUpdate(float) override { _f(); }
    void OnPause(bool paused) override { Pauses += paused ? 1 : -1; }

    int Pauses = 0;

private:
    std::function<void()> _f;
};

// A real window of the dummy driver, its real time measured (no fixed frame time).
std::unique_ptr<App> RealTimeApp() {
    test::UseVideoDriver("dummy");
    AppOptions o;
    o.Width = 120;
    o.Height = 200;
    return std::make_unique<App>(DesktopPlatform(), o);
}

TEST(FrameLoopTest, StepRunsOneFrameWithoutWaitingForTheTarget) {
    auto app = RealTimeApp();
    app->SetTargetFrameRate(1);  // a frame a second, were Step to pace itself
    const auto start = Clock::now();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(app->Step());
    EXPECT_EQ(app->FrameCount(), 3);
    EXPECT_LT(Clock::now() - start, 900ms);
}

TEST(FrameLoopTest, RunPacesFramesToTheTargetUntilQuit) {
    auto app = RealTimeApp();
    app->SetTargetFrameRate(50);
    App* raw = app.get();
    app->Scene().CreateObject("Quitter").AddComponent<EveryFrame>([raw] {
        if (raw->FrameCount() == 9) raw->Quit();  // the tenth frame
    });
    const auto start = Clock::now();
    app->Run();
    EXPECT_EQ(app->FrameCount(), 10);
    // Nine waits of 20 ms lie between ten frames.
    EXPECT_GE(Clock::now() - start, 180ms);
}

// A real window with one sprite on a camera, stepped by hand.
class StillFrames : public ::testing::Test {
protected:
    void SetUp() override {
        _app = RealTimeApp();
        const Display& d = _app->Display();
        test::PixelCamera(_app->Scene(), d.Width(), d.Height());
        SceneObject& o = _app->Scene().CreateObject("Square");
        o.SetLocalPosition({50, 50, 0});
        o.AddComponent<SpriteRenderer>().SetSprite(Sprite::Create(test::SolidTexture(8, 8), 1.0f));
        _square = &o;
        _app->Step();
    }

    std::unique_ptr<App> _app;
    SceneObject* _square = nullptr;
};

TEST_F(StillFrames, AFrameThatShowsNothingNewIsNeitherDrawnNorPresented) {
    ASSERT_EQ(_app->PresentedFrames(), 1);
    for (int i = 0; i < 10; ++i) _app->Step();
    EXPECT_EQ(_app->FrameCount(), 11);
    EXPECT_EQ(_app->PresentedFrames(), 1);

    _square->SetLocalPosition({51, 50, 0});
    _app->Step();
    EXPECT_EQ(_app->PresentedFrames(), 2);
    _app->Step();
    EXPECT_EQ(_app->PresentedFrames(), 2);
}

TEST_F(StillFrames, AnExposedOrResizedWindowIsDrawnAgain) {
    ASSERT_TRUE(SdlEventQueue::PushWindowExposed());
    _app->Step();
    EXPECT_EQ(_app->PresentedFrames(), 2);
    _app->Step();
    EXPECT_EQ(_app->PresentedFrames(), 2);

    _app->Inject(InputEvent::MakeResize(300, 500));
    _app->Step();
    EXPECT_EQ(_app->Display().Width(), 300);
    EXPECT_EQ(_app->PresentedFrames(), 3);
}

TEST_F(StillFrames, AHiddenWindowDrawsNothingAndPausesUntilShown) {
    auto& probe = _square->AddComponent<EveryFrame>([] {});
    SdlEventQueue::ShowNewestWindow(false);
    _square->SetLocalPosition({60, 50, 0});
    _app->Step();
    EXPECT_EQ(probe.Pauses, 1);
    EXPECT_EQ(_app->PresentedFrames(), 1);

    SdlEventQueue::ShowNewestWindow(true);
    _app->Step();
    EXPECT_EQ(probe.Pauses, 0);
    EXPECT_EQ(_app->PresentedFrames(), 2);
}

TEST(FrameLoopTest, RunSleepsOnTheEventQueueWhileTheWindowIsHidden) {
    auto app = RealTimeApp();
    app->SetTargetFrameRate(50);
    App* raw = app.get();
    std::atomic<bool> hidden{false};
    app->Scene().CreateObject("Hider").AddComponent<EveryFrame>([raw, &hidden] {
        if (raw->FrameCount() == 2) {  // in the third frame
            SdlEventQueue::ShowNewestWindow(false);
            hidden = true;
        }
    });
    // Only an event can end the wait: closing the window 300 ms after it was hidden, however long the
    // first frames took on a busy machine (bounded, should the window never be hidden).
    std::thread closer([&hidden] {
        const auto giveUp = Clock::now() + 60s;
        while (!hidden && Clock::now() < giveUp) std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(300ms);
        SdlEventQueue::PushQuit();
    });
    app->Run();
    closer.join();
    // Three frames, then none for 300 ms (at 50 fps that would have been 15), then the one that quits.
    EXPECT_EQ(app->FrameCount(), 4);
}

// Work put off until the first frame is out runs at the start of the next frame, never within the
// first: that frame's behaviours see none of it done.
TEST(FrameLoopTest, WorkAfterTheFirstFrameWaitsForTheSecondAndWhatItQueuesForTheThird) {
    auto app = RealTimeApp();
    std::vector<std::string> done;
    App* raw = app.get();
    app->Scene().CreateObject("Watcher").AddComponent<EveryFrame>(
        [&done, raw] { done.push_back("frame " + std::to_string(raw->FrameCount() + 1)); });
    app->AfterFirstFrame([&done, raw] {
        done.push_back("first");
        raw->AfterFirstFrame([&done] { done.push_back("queued by the first"); });
    });
    app->AfterFirstFrame([&done] { done.push_back("second"); });
    for (int i = 0; i < 3; ++i) app->Step();
    EXPECT_EQ(done, (std::vector<std::string>{"frame 1", "first", "second", "frame 2", "queued by the first",
                                              "frame 3"}));
}

// A capture after the first frame shows what the work put off would have made by the next frame.
TEST(FrameLoopTest, ACaptureAfterTheFirstFrameDoesThePutOffWorkFirst) {
    auto app = RealTimeApp();
    int done = 0;
    app->AfterFirstFrame([&done] { ++done; });
    app->Capture();
    EXPECT_EQ(done, 0);  // no frame has run yet
    app->Step();
    EXPECT_EQ(done, 0);
    app->Capture();
    EXPECT_EQ(done, 1);
    app->Step();
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace tilewick::platform
