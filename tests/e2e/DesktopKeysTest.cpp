// The desktop's keys, pressed through SDL's event queue into the game in a real window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/android/HapticConstants.h"
#include "tests/e2e/GameHarness.h"

using namespace tilewick;
using namespace tilewick::testing;

namespace {

class DesktopKeys : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        StartInWindow(450, 700);
        Frames(60);  // the tray has spawned
        NewSounds();
    }
    void Press(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        Frames();
    }
};

TEST_F(DesktopKeys, F11AndAltEnterToggleFullscreen) {
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        bool fullscreen;
    };
    const Case cases[] = {
        {SDLK_F11, KMOD_NONE, true},       {SDLK_F11, KMOD_NONE, false},    {SDLK_RETURN, KMOD_LALT, true},
        {SDLK_KP_ENTER, KMOD_RALT, false}, {SDLK_RETURN, KMOD_NONE, false},  // Enter alone does nothing
    };
    for (const Case& c : cases) {
        Press(c.key, c.mod);
        EXPECT_EQ(App().Fullscreen(), c.fullscreen) << SDL_GetKeyName(c.key) << " mod " << c.mod;
    }
    // Leaving fullscreen returns the window to where it was.
    EXPECT_EQ(App().CurrentWindowPlace()->Width, 450);
    EXPECT_FALSE(App().QuitRequested());
}

TEST_F(DesktopKeys, EscapeLeavesFullscreenWhenNothingIsDragged) {
    Press(SDLK_F11);
    ASSERT_TRUE(App().Fullscreen());
    Press(SDLK_ESCAPE);
    EXPECT_FALSE(App().Fullscreen());
    Press(SDLK_ESCAPE);  // and does nothing more once out of it
    EXPECT_FALSE(App().Fullscreen());
    EXPECT_FALSE(App().QuitRequested());
}

TEST_F(DesktopKeys, EscapeDuringADragSendsThePieceBackQuietlyAndStaysFullscreen) {
    Press(SDLK_F11);
    const platform::Vec2 from = Screen().SlotCenter(1);
    MouseDown(from);
    Frames();
    MouseMove(Screen().BoardCenter);  // over the board, where a drop may well be legal
    Frames();
    ASSERT_EQ(Controller().DragSlot(), 1);
    NewSounds();

    Press(SDLK_ESCAPE);
    EXPECT_EQ(Controller().DragSlot(), -1);
    EXPECT_EQ(Controller().SlotMotion(1), GameController::Motion::Returning);
    EXPECT_TRUE(App().Fullscreen());
    EXPECT_EQ(Haptics(platform::android::Reject), 0);
    const auto sounds = NewSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Invalid"), 0);

    // The button still held and then let go over the board places nothing.
    MouseMove(Screen().BoardCenter);
    Frames();
    MouseUp(Screen().BoardCenter);
    Frames(30);
    EXPECT_EQ(Controller().SlotMotion(1), GameController::Motion::Resting);
    EXPECT_TRUE(Game().Hand()[1].has_value());
}

class DesktopQuitKeys : public DesktopKeys, public ::testing::WithParamInterface<SDL_Keycode> {};

TEST_P(DesktopQuitKeys, QuitWithCtrlOnly) {
    Press(GetParam());
    EXPECT_FALSE(App().QuitRequested());
    Press(GetParam(), KMOD_LCTRL);
    EXPECT_TRUE(App().QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(CtrlQAndCtrlW, DesktopQuitKeys, ::testing::Values(SDLK_q, SDLK_w),
                         [](const auto& info) { return std::string(SDL_GetKeyName(info.param)); });

}  // namespace
