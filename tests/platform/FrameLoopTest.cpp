// The frame loop: Step runs one frame and returns at once; the desktop's Run paces frames to the
// target and waits on the event queue in between.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "GfxTestSupport.h"
#include "platform/Behaviour.h"
#include "platform/FramePacer.h"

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

// Calls a function every frame.
class EveryFrame : public Behaviour {
public:
    explicit EveryFrame(std::function<void()> f) : _f(std::move(f)) {}
    void OnUpdate(float) override { _f(); }

private:
    std::function<void()> _f;
};

// A real window of the dummy driver, its real time measured (no fixed frame time).
std::unique_ptr<App> RealTimeApp() {
    test::UseVideoDriver("dummy");
    AppOptions o;
    o.Width = 120;
    o.Height = 200;
    return std::make_unique<App>(o);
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

}  // namespace
}  // namespace tilewick::platform
