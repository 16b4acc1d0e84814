// The frame loop: Step runs one frame and returns at once; the desktop's Run paces frames to the
// target and waits on the event queue in between.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <future>
#include <thread>

#include "GfxTestSupport.h"
#include "platform/Behaviour.h"
#include "platform/Font.h"
#include "platform/FramePacer.h"
#include "platform/Services.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/desktop/DesktopStartup.h"
#include "platform/sdl/SdlDrawBackend.h"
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

// A behaviour whose need for frames a test sets; it counts its frames and may do more in each.
class Asks : public Behaviour {
public:
    explicit Asks(Wake wake, std::function<void()> f = {}) : Needs(wake), _f(std::move(f)) {}
    void OnUpdate(float) override {
        ++Updates;
        if (_f) _f();
    }
    Wake NextWake() const override { return Needs; }

    Wake Needs;
    int Updates = 0;

private:
    std::function<void()> _f;
};

class SetWake : public WakeSource {
public:
    Wake NextWake() const override { return Needs; }
    Wake Needs = Wake::Never();
};

TEST(WakeTest, TheSoonerOfTwoWakesIsWhatBothNeed) {
    struct Case {
        Wake A, B, Sooner;
    };
    const Case cases[] = {
        {Wake::Never(), Wake::Never(), Wake::Never()},        {Wake::Never(), Wake::After(2), Wake::After(2)},
        {Wake::After(0.5), Wake::After(2), Wake::After(0.5)}, {Wake::After(2), Wake::Now(), Wake::Now()},
        {Wake::After(-1), Wake::Never(), Wake::Now()},  // a deadline already past is due now
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sooner(c.A, c.B), c.Sooner);
        EXPECT_EQ(Sooner(c.B, c.A), c.Sooner);
    }
    EXPECT_TRUE(Wake::After(0.0).IsNow());
    EXPECT_TRUE(Wake::Never().IsNever());
    EXPECT_FALSE(Wake::After(1e9).IsNever());
}

// A window stepped by hand, whose picture has settled: what NextWake answers, from what is going on.
class NextWakeOfAStillWindow : public ::testing::Test {
protected:
    void SetUp() override {
        _app = RealTimeApp();
        _asks = &_app->Scene().CreateObject("Asks").AddComponent<Asks>(Wake::Never());
        // The first frames draw the window and answer its events.
        for (int i = 0; i < 5 && !_app->NextWake().IsNever(); ++i) _app->Step();
        ASSERT_TRUE(_app->NextWake().IsNever());
    }

    std::unique_ptr<App> _app;
    Asks* _asks = nullptr;
};

TEST_F(NextWakeOfAStillWindow, InputOrANewPictureNeedsTheNextFrame) {
    _app->Inject(InputEvent::Make(InputEvent::Kind::MouseMove, 0, {10, 10}));
    _app->Step();
    EXPECT_TRUE(_app->NextWake().IsNow());
    _app->Step();
    EXPECT_TRUE(_app->NextWake().IsNever());

    test::PixelCamera(_app->Scene(), 120, 200, {1.0f, 0.0f, 0.0f, 1.0f});  // clears to another colour
    _app->Step();
    EXPECT_TRUE(_app->NextWake().IsNow());
    _app->Step();
    EXPECT_TRUE(_app->NextWake().IsNever());
}

TEST_F(NextWakeOfAStillWindow, TheSoonestNeedOfTheBehavioursAndTheSourcesDecides) {
    SetWake source;
    _app->AddWakeSource(source);
    struct Case {
        Wake Behaviour, Source, Expected;
    };
    const Case cases[] = {
        {Wake::Never(), Wake::Never(), Wake::Never()},
        {Wake::After(3), Wake::Never(), Wake::After(3)},
        {Wake::After(3), Wake::After(0.25), Wake::After(0.25)},
        {Wake::Now(), Wake::After(0.25), Wake::Now()},
    };
    for (const Case& c : cases) {
        _asks->Needs = c.Behaviour;
        source.Needs = c.Source;
        _app->Step();
        EXPECT_EQ(_app->NextWake(), c.Expected);
    }
    // A behaviour on an inactive object is not asked; a removed source neither.
    _asks->Object().SetActive(false);
    _app->Step();
    EXPECT_EQ(_app->NextWake(), Wake::After(0.25));
    _app->RemoveWakeSource(source);
    _app->Step();
    EXPECT_TRUE(_app->NextWake().IsNever());
}

TEST_F(NextWakeOfAStillWindow, WorkerTasksAndSoundUnderWayNeedFrames) {
    DesktopServicesOptions options;
    options.MakeAudioDevice = SdlDefaultAudioDevice;
    InstalledServices services(options);
    services->Audio->Reset(services->Audio->Configuration());
    _app->Step();
    ASSERT_TRUE(_app->NextWake().IsNever());

    // A task the pool has not finished: its result is read in a frame.
    std::promise<void> release;
    auto task = services->Workers->Run([gate = release.get_future().share()] { gate.wait(); });
    _app->Step();
    EXPECT_TRUE(_app->NextWake().IsNow());
    release.set_value();
    while (!task.IsReady() || services->Workers->Busy()) std::this_thread::yield();
    _app->Step();
    EXPECT_TRUE(_app->NextWake().IsNever());

    // A sound the device plays, until it has played it out.
    ASSERT_TRUE(services->Audio->IsPlaying());
    AudioVoice voice = services->Audio->CreateVoice();
    const Mixer& mixer = services->Audio->GetMixer();
    voice.PlayAt(AudioClip::Make("tick", services->Audio->SampleRate(), {0.5f, 0.5f}), 1.0f, 1.0f,
                 services->Audio->DspTime() + 0.05);
    while (!mixer.Playing()) std::this_thread::yield();
    _app->Step();
    EXPECT_TRUE(_app->NextWake().IsNow());
    while (!services->Audio->GetMixer().Silent()) std::this_thread::yield();
    _app->Step();
    EXPECT_TRUE(_app->NextWake().IsNever());
}

TEST(FrameLoopTest, RunRestsOnTheEventQueueWhileNothingNeedsAFrame) {
    auto app = RealTimeApp();
    app->SetTargetFrameRate(50);
    Asks& asks = app->Scene().CreateObject("Still").AddComponent<Asks>(Wake::Never());
    // Only an event can end the rest: closing the window 300 ms after the first frame (bounded,
    // should there never be one).
    std::thread closer([&asks] {
        const auto giveUp = Clock::now() + 60s;
        while (std::atomic_ref<int>(asks.Updates).load() == 0 && Clock::now() < giveUp)
            std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(300ms);
        SdlEventQueue::PushQuit();
    });
    app->Run();
    closer.join();
    // A few frames to show the window and answer its events, then none until the quit (at 50 fps the
    // 300 ms would have been 15), then the one that quits.
    EXPECT_LE(asks.Updates, 6);
}

TEST(FrameLoopTest, ARestEndsAtTheSoonestDeadline) {
    auto app = RealTimeApp();
    app->SetTargetFrameRate(50);
    Asks& asks = app->Scene().CreateObject("Timer").AddComponent<Asks>(Wake::After(0.1));
    App* raw = app.get();
    // The timer's frames come from its deadline alone: after its fourth it quits; should the
    // deadline never wake the loop, a quit event ends the test after a minute.
    app->Scene().CreateObject("Quitter").AddComponent<EveryFrame>([raw, &asks] {
        if (asks.Updates >= 4) raw->Quit();
    });
    std::atomic<bool> done{false};
    std::thread guard([&done] {
        const auto giveUp = Clock::now() + 60s;
        while (!done && Clock::now() < giveUp) std::this_thread::sleep_for(1ms);
        if (!done) SdlEventQueue::PushQuit();
    });
    app->Run();
    done = true;
    guard.join();
    EXPECT_TRUE(app->QuitRequested());
    EXPECT_EQ(asks.Updates, 4);
}

TEST(FrameLoopTest, TheFrameAfterARestStepsOneFrameOfTheTargetRate) {
    auto app = RealTimeApp();
    app->SetTargetFrameRate(100);
    app->Scene().CreateObject("Still").AddComponent<Asks>(Wake::Never());
    for (int i = 0; i < 5 && !app->NextWake().IsNever(); ++i) app->Step();
    ASSERT_TRUE(app->NextWake().IsNever());
    const double before = app->Time();
    std::this_thread::sleep_for(50ms);
    app->Step();
    // The 50 ms rested count as real time since start-up, but not as the frame's step.
    EXPECT_LE(app->DeltaTime(), 0.01f);
    EXPECT_GE(app->Time() - before, 0.05);
}

// A small window under the dummy driver, its first frame shown at its present or once its step returns.
AppOptions SmallWindow(bool shownOnReturn) {
    test::UseVideoDriver("dummy");
    AppOptions o;
    o.Width = 120;
    o.Height = 200;
    o.ShownOnReturn = shownOnReturn;
    return o;
}

// The layer frames are drawn from is made once the first frame is out: in a window within the first
// step, after its present; where the first frame shows only once its step returns (a page), at the
// start of the second. Either way the second frame draws from it without making it.
TEST(FrameLoopTest, TheSecondFrameDrawsFromALayerMadeOnceTheFirstIsOut) {
    for (const bool shownOnReturn : {false, true}) {
        SCOPED_TRACE(shownOnReturn ? "shown on return" : "shown at present");
        const AppOptions options = SmallWindow(shownOnReturn);
        App app(DesktopPlatform(), options);
        test::PixelCamera(app.Scene(), app.Display().Width(), app.Display().Height());
        // A board of two quads over one another, still, that a layer pays for; a piece over it moves.
        for (const char* name : {"Ground", "Board"}) {
            SceneObject& still = app.Scene().CreateObject(name);
            still.SetLocalPosition({60, 100, 0});
            still.AddComponent<SpriteRenderer>().SetSprite(
                Sprite::Create(test::SolidTexture(100, 180), 1.0f));
        }
        SceneObject& piece = app.Scene().CreateObject("Piece");
        piece.AddComponent<SpriteRenderer>().SetSprite(Sprite::Create(test::SolidTexture(8, 8), 1.0f));
        constexpr int StillQuads = 2;
        piece.SetLocalPosition({20, 50, 0});
        app.Step();
        piece.SetLocalPosition({21, 50, 0});
        app.Step();
        const SdlDrawBackend::Stats second = dynamic_cast<SdlDrawBackend&>(app.Backend()).LastStats();
        EXPECT_EQ(second.TextureCreations, 0);
        EXPECT_EQ(second.QuadsFromLayer, StillQuads);
    }
}

// The glyphs queued ahead are drawn a few at a time after each frame's present; where the first frame
// shows only once its step returns, its step ends at the present and the warm-up starts in the second.
TEST(FrameLoopTest, TheWarmUpFollowsTheFirstPresentOnlyWhereThePresentShowsIt) {
    for (const bool shownOnReturn : {false, true}) {
        SCOPED_TRACE(shownOnReturn ? "shown on return" : "shown at present");
        const AppOptions options = SmallWindow(shownOnReturn);
        App app(DesktopPlatform(), options);
        app.Scene().Warmup().Add(Font::Default(), false, 24, "0123456789");
        const size_t queued = app.Scene().Warmup().PendingJobs();
        ASSERT_GT(queued, 0u);
        app.Step();
        if (shownOnReturn) {
            EXPECT_EQ(app.Scene().Warmup().PendingJobs(), queued);
        } else {
            EXPECT_LT(app.Scene().Warmup().PendingJobs(), queued);
        }
        app.Step();
        EXPECT_LT(app.Scene().Warmup().PendingJobs(), queued);
    }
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
