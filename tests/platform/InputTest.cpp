#include <gtest/gtest.h>

#include <string>

#include "GfxTestSupport.h"
#include "platform/sdl/testing/SdlEventQueue.h"

namespace tilewick::platform {
namespace {

constexpr int Width = 200;
constexpr int Height = 400;

// Synthetic SDL events pushed into the real event queue of an App under the dummy video driver.
class InputTest : public ::testing::Test {
protected:
    InputTest() : app(test::MakeApp("dummy", Width, Height, true)) {}

    using Phase = SdlEventQueue::FingerPhase;
    using Source = SdlEventQueue::Source;
    void Finger(Phase phase, int64_t finger, float x, float y, Source source = Source::Device) {
        ASSERT_TRUE(SdlEventQueue::PushFinger(phase, finger, x, y, source));
    }
    void Button(bool down, int x, int y, Source source = Source::Device,
                SdlEventQueue::Button button = SdlEventQueue::Button::Left) {
        ASSERT_TRUE(SdlEventQueue::PushMouseButton(down, x, y, button, source));
    }
    void Motion(int x, int y, Source source = Source::Device) {
        ASSERT_TRUE(SdlEventQueue::PushMouseMotion(x, y, source));
    }
    // The touches of the frame as "id:phase" words.
    std::string Touches() {
        static const char* names[] = {"began", "moved", "stationary", "ended", "cancelled"};
        std::string s;
        for (const Touch& t : app->Input().Touches())
            s += (s.empty() ? "" : " ") + std::to_string(t.FingerId) + ":" + names[static_cast<int>(t.Phase)];
        return s;
    }
    std::string Mouse() {
        const Input& in = app->Input();
        return std::string(in.MouseDown() ? "down" : "-") + (in.MouseHeld() ? " held" : " -") +
               (in.MouseUp() ? " up" : " -");
    }

    std::unique_ptr<App> app;
};

TEST_F(InputTest, EmulationHintsAreOff) {
    EXPECT_TRUE(SdlEventQueue::EmulationOff());
}

TEST_F(InputTest, TouchPhasesOverFrames) {
    Finger(Phase::Down, 777, 0.25f, 0.75f);
    app->Step();
    EXPECT_EQ(Touches(), "0:began");
    // Normalised window coordinates (top-left origin) become pixels with the origin bottom-left.
    EXPECT_EQ(app->Input().GetTouch(0).Position, (Vec2{50, 100}));
    app->Step();
    EXPECT_EQ(Touches(), "0:stationary");
    Finger(Phase::Motion, 777, 0.5f, 0.5f);
    Finger(Phase::Down, 12345, 0.1f, 0.1f);
    app->Step();
    EXPECT_EQ(Touches(), "0:moved 1:began");
    EXPECT_EQ(app->Input().GetTouch(0).Position, (Vec2{100, 200}));
    Finger(Phase::Up, 777, 0.5f, 0.5f);
    app->Step();
    EXPECT_EQ(Touches(), "0:ended 1:stationary");
    app->Step();
    EXPECT_EQ(Touches(), "1:stationary");
    // The freed id is given to the next new finger.
    Finger(Phase::Down, 99, 0.9f, 0.9f);
    app->Step();
    EXPECT_EQ(Touches(), "1:stationary 0:began");
    EXPECT_EQ(Mouse(), "- - -");
}

TEST_F(InputTest, TouchStartedAndEndedInOneFrameKeepsBothEdges) {
    Finger(Phase::Down, 5, 0.5f, 0.5f);
    Finger(Phase::Up, 5, 0.6f, 0.5f);
    app->Step();
    EXPECT_EQ(Touches(), "0:began");
    app->Step();
    EXPECT_EQ(Touches(), "0:ended");
    EXPECT_FLOAT_EQ(app->Input().GetTouch(0).Position.X, 120.0f);
    app->Step();
    EXPECT_EQ(Touches(), "");
}

TEST_F(InputTest, MouseButtonEdges) {
    Button(true, 10, 20);
    app->Step();
    EXPECT_EQ(Mouse(), "down held -");
    EXPECT_EQ(app->Input().MousePosition(), (Vec2{10, Height - 20}));
    Motion(30, 40);
    app->Step();
    EXPECT_EQ(Mouse(), "- held -");
    EXPECT_EQ(app->Input().MousePosition(), (Vec2{30, Height - 40}));
    Button(false, 31, 41);
    app->Step();
    EXPECT_EQ(Mouse(), "- - up");
    app->Step();
    EXPECT_EQ(Mouse(), "- - -");
    // A click within one frame reports both edges.
    Button(true, 5, 5);
    Button(false, 5, 5);
    app->Step();
    EXPECT_EQ(Mouse(), "down - up");
    // Other buttons are not the primary button.
    Button(true, 5, 5, Source::Device, SdlEventQueue::Button::Right);
    app->Step();
    EXPECT_EQ(Mouse(), "- - -");
    EXPECT_EQ(Touches(), "");
}

TEST_F(InputTest, EmulatedEventsAreDropped) {
    // What SDL sends for a touch when touch-to-mouse emulation is on, and for the mouse when
    // mouse-to-touch emulation is on: neither must show up.
    Button(true, 10, 10, Source::Emulated);
    Motion(20, 20, Source::Emulated);
    Finger(Phase::Down, 1, 0.5f, 0.5f, Source::Emulated);
    app->Step();
    EXPECT_EQ(Mouse(), "- - -");
    EXPECT_EQ(app->Input().MousePosition(), (Vec2{0, 0}));
    EXPECT_EQ(Touches(), "");
}

TEST_F(InputTest, TouchesInProgressEndAsCancelledOnPauseResumeAndFocusLoss) {
    using K = InputEvent::Kind;
    for (const K kind : {K::Pause, K::Resume, K::FocusLost}) {
        app->Inject(InputEvent::Make(K::TouchDown, 3, {10, 10}));
        app->Step();
        app->Step();
        ASSERT_EQ(Touches(), "3:stationary");
        // A touch that begins in the same frame keeps its start and ends in the next.
        app->Inject(InputEvent::Make(K::TouchDown, 4, {20, 20}));
        app->Inject(InputEvent::Make(kind));
        app->Step();
        EXPECT_EQ(Touches(), "3:cancelled 4:began") << static_cast<int>(kind);
        app->Step();
        EXPECT_EQ(Touches(), "4:cancelled") << static_cast<int>(kind);
        app->Step();
        EXPECT_EQ(Touches(), "") << "no touch is left to hold the mouse off";
    }
}

TEST_F(InputTest, InjectedEventsNeedNoSdl) {
    using K = InputEvent::Kind;
    app->Inject(InputEvent::Make(K::TouchDown, 3, {10, 10}));
    app->Inject(InputEvent::Make(K::MouseDown, 0, {1, 2}));
    app->Step();
    EXPECT_EQ(Touches(), "3:began");
    EXPECT_EQ(Mouse(), "down held -");
    app->Inject(InputEvent::Make(K::TouchCancel, 3, {11, 10}));
    app->Inject(InputEvent::Make(K::TouchMove, 8, {11, 10}));  // unknown finger: ignored
    app->Step();
    EXPECT_EQ(Touches(), "3:cancelled");
    app->Inject(InputEvent::Make(K::MouseUp, 0, {4, 5}));
    app->Step();
    EXPECT_EQ(Touches(), "");
    EXPECT_EQ(Mouse(), "- - up");
    EXPECT_EQ(app->Input().MousePosition(), (Vec2{4, 5}));
}

}  // namespace
}  // namespace tilewick::platform
