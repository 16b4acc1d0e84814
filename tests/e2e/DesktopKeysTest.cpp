// The desktop's keys, pressed through SDL's event queue into the game in a real window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/android/HapticConstants.h"
#include "platform/sdl/testing/SdlEventQueue.h"
#include "tests/e2e/GameHarness.h"

using namespace tilewick;
using namespace tilewick::testing;
using Key = tilewick::platform::SdlEventQueue::Key;
namespace Mod {
using tilewick::platform::SdlEventQueue::LeftAlt;
using tilewick::platform::SdlEventQueue::LeftCtrl;
using tilewick::platform::SdlEventQueue::NoModifier;
using tilewick::platform::SdlEventQueue::RightAlt;
}  // namespace Mod

namespace {

class DesktopKeys : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        StartInWindow(450, 700);
        Frames(60);  // the tray has spawned
        NewSounds();
    }
    void Press(Key key, uint16_t modifiers = platform::SdlEventQueue::NoModifier) {
        ASSERT_TRUE(platform::SdlEventQueue::PushKeyDown(key, modifiers));
        Frames();
    }
};

TEST_F(DesktopKeys, F11AndAltEnterToggleFullscreen) {
    struct Case {
        const char* Name;
        Key key;
        uint16_t mod;
        bool fullscreen;
    };
    const Case cases[] = {
        {"F11", Key::F11, Mod::NoModifier, true},
        {"F11", Key::F11, Mod::NoModifier, false},
        {"Alt+Return", Key::Return, Mod::LeftAlt, true},
        {"AltGr+keypad Enter", Key::KeypadEnter, Mod::RightAlt, false},
        {"Return", Key::Return, Mod::NoModifier, false},  // Enter alone does nothing
    };
    for (const Case& c : cases) {
        Press(c.key, c.mod);
        EXPECT_EQ(App().Fullscreen(), c.fullscreen) << c.Name;
    }
    // Leaving fullscreen returns the window to where it was.
    EXPECT_EQ(App().CurrentWindowPlace()->Width, 450);
    EXPECT_FALSE(App().QuitRequested());
}

TEST_F(DesktopKeys, EscapeLeavesFullscreenWhenNothingIsDragged) {
    Press(Key::F11);
    ASSERT_TRUE(App().Fullscreen());
    Press(Key::Escape);
    EXPECT_FALSE(App().Fullscreen());
    Press(Key::Escape);  // and does nothing more once out of it
    EXPECT_FALSE(App().Fullscreen());
    EXPECT_FALSE(App().QuitRequested());
}

TEST_F(DesktopKeys, EscapeDuringADragSendsThePieceBackQuietlyAndStaysFullscreen) {
    Press(Key::F11);
    const platform::Vec2 from = Screen().SlotCenter(1);
    MouseDown(from);
    Frames();
    MouseMove(Screen().BoardCenter);  // over the board, where a drop may well be legal
    Frames();
    ASSERT_EQ(Controller().DragSlot(), 1);
    NewSounds();

    Press(Key::Escape);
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

class DesktopQuitKeys : public DesktopKeys, public ::testing::WithParamInterface<Key> {};

TEST_P(DesktopQuitKeys, QuitWithCtrlOnly) {
    Press(GetParam());
    EXPECT_FALSE(App().QuitRequested());
    Press(GetParam(), Mod::LeftCtrl);
    EXPECT_TRUE(App().QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(CtrlQAndCtrlW, DesktopQuitKeys, ::testing::Values(Key::Q, Key::W),
                         [](const auto& info) { return std::string(info.param == Key::Q ? "Q" : "W"); });

}  // namespace
