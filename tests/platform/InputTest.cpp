#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "GfxTestSupport.h"

namespace tilewick::platform {
namespace {

constexpr int Width = 200;
constexpr int Height = 400;

// Synthetic SDL events pushed into the real event queue of an App under the dummy video driver.
class InputTest : public ::testing::Test {
protected:
    InputTest() : app(test::MakeApp("dummy", Width, Height, true)) {}

    void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Button(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Motion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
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
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
}

TEST_F(InputTest, TouchPhasesOverFrames) {
    Finger(SDL_FINGERDOWN, 777, 0.25f, 0.75f);
    app->Step();
    EXPECT_EQ(Touches(), "0:began");
    // Normalised window coordinates (top-left origin) become pixels with the origin bottom-left.
    EXPECT_EQ(app->Input().GetTouch(0).Position, (Vec2{50, 100}));
    app->Step();
    EXPECT_EQ(Touches(), "0:stationary");
    Finger(SDL_FINGERMOTION, 777, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 12345, 0.1f, 0.1f);
    app->Step();
    EXPECT_EQ(Touches(), "0:moved 1:began");
    EXPECT_EQ(app->Input().GetTouch(0).Position, (Vec2{100, 200}));
    Finger(SDL_FINGERUP, 777, 0.5f, 0.5f);
    app->Step();
    EXPECT_EQ(Touches(), "0:ended 1:stationary");
    app->Step();
    EXPECT_EQ(Touches(), "1:stationary");
    // The freed id is given to the next new finger.
    Finger(SDL_FINGERDOWN, 99, 0.9f, 0.9f);
    app->Step();
    EXPECT_EQ(Touches(), "1:stationary 0:began");
    EXPECT_EQ(Mouse(), "- - -");
}

TEST_F(InputTest, TouchStartedAndEndedInOneFrameKeepsBothEdges) {
    Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 5, 0.6f, 0.5f);
    app->Step();
    EXPECT_EQ(Touches(), "0:began");
    app->Step();
    EXPECT_EQ(Touches(), "0:ended");
    EXPECT_FLOAT_EQ(app->Input().GetTouch(0).Position.X, 120.0f);
    app->Step();
    EXPECT_EQ(Touches(), "");
}

TEST_F(InputTest, MouseButtonEdges) {
    Button(SDL_MOUSEBUTTONDOWN, 10, 20);
    app->Step();
    EXPECT_EQ(Mouse(), "down held -");
    EXPECT_EQ(app->Input().MousePosition(), (Vec2{10, Height - 20}));
    Motion(30, 40);
    app->Step();
    EXPECT_EQ(Mouse(), "- held -");
    EXPECT_EQ(app->Input().MousePosition(), (Vec2{30, Height - 40}));
    Button(SDL_MOUSEBUTTONUP, 31, 41);
    app->Step();
    EXPECT_EQ(Mouse(), "- - up");
    app->Step();
    EXPECT_EQ(Mouse(), "- - -");
    // A click within one frame reports both edges.
    Button(SDL_MOUSEBUTTONDOWN, 5, 5);
    Button(SDL_MOUSEBUTTONUP, 5, 5);
    app->Step();
    EXPECT_EQ(Mouse(), "down - up");
    // Other buttons are not the primary button.
    Button(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT);
    app->Step();
    EXPECT_EQ(Mouse(), "- - -");
    EXPECT_EQ(Touches(), "");
}

TEST_F(InputTest, EmulatedEventsAreDropped) {
    // What SDL sends for a touch when touch-to-mouse emulation is on, and for the mouse when
    // mouse-to-touch emulation is on: neither must show up.
    Button(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
    Motion(20, 20, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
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
