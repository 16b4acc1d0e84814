// The controller driven through scripted mouse and touch input, frame by frame, off-screen.
#include <gtest/gtest.h>

#include "core/BoardRules.h"
#include "platform/android/HapticConstants.h"
#include "tests/e2e/GameHarness.h"
#include "tests/e2e/SceneQuery.h"

using namespace tilewick;
using namespace tilewick::testing;
using Motion = GameController::Motion;

namespace {

class DragInput : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        Start();
        Frames(60);  // the tray has spawned
        NewSounds();
    }
    const platform::SceneObject& Board() const { return *App().Scene().Find("Tilewick"); }
    int Ghosts() const { return CountShown(Board(), "Ghost"); }
    int Hints() const { return CountShown(Board(), "RowHint") + CountShown(Board(), "ColHint"); }
    bool Has(const std::vector<std::string>& sounds, const std::string& name) {
        return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
    }
};

TEST_F(DragInput, PickUpLiftsThePieceWithSoundAndHaptic) {
    const platform::Vec2 start = Screen().SlotCenter(1);
    MouseDown(start);
    Frames();
    EXPECT_EQ(Controller().DragSlot(), 1);
    EXPECT_EQ(Controller().SlotMotion(1), Motion::Dragging);
    EXPECT_EQ(Haptics(platform::android::ClockTick), 1);
    EXPECT_TRUE(Has(NewSounds(), "PickUp"));

    // After the pick-up time the piece sits on the drag target at full size: lifted above the press
    // point and moving 1.4 times as far as the pointer.
    const platform::Vec2 moved = start + platform::Vec2{-50.0f, 200.0f};
    MouseMove(moved);
    Frames(10);
    const PieceVisual& piece = *Controller().TrayPiece(1);
    EXPECT_FLOAT_EQ(piece.Scale(), 1.0f);
    EXPECT_NEAR(piece.Position().X, start.X + -50.0f * 1.4f, 1e-3);
    EXPECT_NEAR(piece.Position().Y, start.Y + 200.0f * 1.4f + Screen().DragLift, 1e-3);
}

TEST_F(DragInput, GhostAndHintsFollowTheSnappedCell) {
    // A move that would complete a line shows its hint; the ghost shows the piece's cells.
    const auto move = FindMove(Game(), [](const core::MoveResult& r) { return r.Clears->Lines() > 0; });
    const auto quiet = FindMove(Game(), [](const core::MoveResult& r) { return r.Clears->Lines() == 0; });
    ASSERT_TRUE(quiet);
    const platform::Vec2 from = Screen().SlotCenter(quiet->Slot);
    MouseDown(from);
    Frames();
    MouseMove(DropPointFor(quiet->Slot, from, quiet->Col, quiet->Row));
    Frames();
    EXPECT_EQ(Ghosts(), Game().Hand()[static_cast<size_t>(quiet->Slot)]->Size());
    EXPECT_EQ(Hints(), 0);
    MouseUp(DropPointFor(quiet->Slot, from, quiet->Col, quiet->Row));
    Frames();
    EXPECT_EQ(Ghosts(), 0);
    if (move && move->Slot != quiet->Slot) {
        const platform::Vec2 other = Screen().SlotCenter(move->Slot);
        MouseDown(other);
        Frames();
        MouseMove(DropPointFor(move->Slot, other, move->Col, move->Row));
        Frames();
        EXPECT_GT(Hints(), 0);
    }
}

TEST_F(DragInput, PlacingAPieceFillsTheBoardAndEmptiesTheSlot) {
    const auto move = FindMove(Game(), [](const core::MoveResult& r) { return r.Clears->Lines() == 0; });
    ASSERT_TRUE(move);
    const int32_t score = Game().Score();
    const size_t size = static_cast<size_t>(Game().Hand()[static_cast<size_t>(move->Slot)]->Size());
    PlayMove(move->Slot, move->Col, move->Row);
    EXPECT_FALSE(Game().Hand()[static_cast<size_t>(move->Slot)].has_value());
    EXPECT_EQ(Controller().TrayPiece(move->Slot), nullptr);
    EXPECT_EQ(Game().Score(), score + static_cast<int32_t>(size));
    EXPECT_EQ(Haptics(platform::android::VirtualKey), 1);
    EXPECT_TRUE(Has(NewSounds(), "Place"));
    EXPECT_EQ(Controller().DragSlot(), -1);
}

TEST_F(DragInput, DropNearTheBoardWhereItDoesNotFitIsRejected) {
    // Find an occupied origin within the board for some piece: the snapped cell is near but illegal.
    for (int32_t slot = 0; slot < 3; ++slot) {
        const core::Piece& piece = *Game().Hand()[static_cast<size_t>(slot)];
        for (int32_t row = 0; row <= 8 - piece.Height(); ++row) {
            for (int32_t col = 0; col <= 8 - piece.Width(); ++col) {
                if (Game().CanPlace(slot, col, row)) continue;
                const platform::Vec2 from = Screen().SlotCenter(slot);
                Drag(from, DropPointFor(slot, from, col, row));
                EXPECT_EQ(Controller().SlotMotion(slot), Motion::Returning);
                EXPECT_EQ(Haptics(platform::android::Reject), 1);
                EXPECT_TRUE(Has(NewSounds(), "Invalid"));
                Frames(20);
                EXPECT_EQ(Controller().SlotMotion(slot), Motion::Resting);
                EXPECT_EQ(Controller().TrayPiece(slot)->Position(), Screen().SlotCenter(slot));
                return;
            }
        }
    }
    FAIL() << "no occupied origin on the opening board";
}

TEST_F(DragInput, DropAwayFromTheBoardReturnsQuietly) {
    const platform::Vec2 from = Screen().SlotCenter(0);
    Drag(from, {from.X, 5.0f});  // far below the board, under the tray
    EXPECT_EQ(Controller().SlotMotion(0), Motion::Returning);
    EXPECT_EQ(Haptics(platform::android::Reject), 0);
    EXPECT_FALSE(Has(NewSounds(), "Invalid"));
}

TEST_F(DragInput, CancelledTouchReturnsQuietlyEvenOverALegalSpot) {
    const auto move = FindMove(Game(), [](const core::MoveResult&) { return true; });
    ASSERT_TRUE(move);
    const platform::Vec2 from = Screen().SlotCenter(move->Slot);
    const platform::Vec2 to = DropPointFor(move->Slot, from, move->Col, move->Row);
    TouchDown(0, from);
    Frames();
    TouchMove(0, to);
    Frames();
    EXPECT_EQ(Ghosts(), Game().Hand()[static_cast<size_t>(move->Slot)]->Size());
    NewSounds();
    TouchCancel(0, to);
    Frames();
    EXPECT_EQ(Controller().SlotMotion(move->Slot), Motion::Returning);
    EXPECT_TRUE(Game().Hand()[static_cast<size_t>(move->Slot)].has_value());
    EXPECT_EQ(Haptics(platform::android::Reject), 0);
    EXPECT_TRUE(NewSounds().empty());
}

TEST_F(DragInput, SecondFingerIsIgnoredDuringADrag) {
    TouchDown(0, Screen().SlotCenter(0));
    Frames();
    ASSERT_EQ(Controller().DragSlot(), 0);
    const bool soundBefore = Controller().Sound().Enabled();
    const Hud& hud = Controller().HudView();
    for (const platform::Rect& r :
         {hud.SoundRect(), hud.NewGameRect(), hud.BrandRect(), Screen().SlotRect(2)}) {
        TouchDown(1, r.Center());
        Frames();
        TouchUp(1, r.Center());
        Frames();
    }
    EXPECT_EQ(Controller().DragSlot(), 0);
    EXPECT_EQ(Controller().Sound().Enabled(), soundBefore);
    EXPECT_FALSE(hud.FpsShown());
    EXPECT_EQ(Controller().SlotMotion(2), Motion::Resting);
    EXPECT_EQ(Haptics(platform::android::ClockTick), 1);
}

TEST_F(DragInput, AMouseReleaseInAFrameWithATouchStillEndsTheDrag) {
    MouseDown(Screen().SlotCenter(0));
    Frames();
    ASSERT_EQ(Controller().DragSlot(), 0);
    TouchDown(0, {10.0f, 10.0f});
    MouseUp({Screen().SlotCenter(0).X, 5.0f});
    Frames();
    EXPECT_EQ(Controller().DragSlot(), -1);
    TouchUp(0, {10.0f, 10.0f});
    Frames(30);
    MouseDown(Screen().SlotCenter(2));  // the game answers presses again
    Frames();
    EXPECT_EQ(Controller().DragSlot(), 2);
}

TEST_F(DragInput, ResizeDuringADragCancelsItQuietly) {
    MouseDown(Screen().SlotCenter(2));
    Frames();
    ASSERT_EQ(Controller().DragSlot(), 2);
    Inject(platform::InputEvent::MakeResize(720, 1280));
    Frames();
    EXPECT_EQ(Controller().DragSlot(), -1);
    EXPECT_EQ(Screen().ScreenWidth, 720);
    EXPECT_EQ(Controller().SlotMotion(2), Motion::Resting);  // the tray was rebuilt at rest
    EXPECT_EQ(Haptics(platform::android::Reject), 0);
}

TEST_F(DragInput, PauseAndFocusLossCancelADrag) {
    for (auto kind : {platform::InputEvent::Kind::Pause, platform::InputEvent::Kind::FocusLost}) {
        MouseDown(Screen().SlotCenter(0));
        Frames();
        ASSERT_EQ(Controller().DragSlot(), 0);
        Inject(platform::InputEvent::Make(kind));
        Frames();
        EXPECT_EQ(Controller().DragSlot(), -1);
        EXPECT_EQ(Controller().SlotMotion(0), Motion::Returning);
        MouseUp(Screen().SlotCenter(0));
        Inject(platform::InputEvent::Make(platform::InputEvent::Kind::Resume));
        Inject(platform::InputEvent::Make(platform::InputEvent::Kind::FocusGained));
        Frames(30);
    }
    EXPECT_EQ(Haptics(platform::android::Reject), 0);
}

TEST_F(DragInput, ALostFingerUpDoesNotLockTheMouseOut) {
    using K = platform::InputEvent::Kind;
    for (const K kind : {K::FocusLost, K::Pause, K::Resume}) {
        TouchDown(0, Screen().SlotCenter(0));
        Frames();
        ASSERT_EQ(Controller().DragSlot(), 0);
        // The finger's release never arrives; the app loses focus (or pauses) and comes back.
        Inject(platform::InputEvent::Make(kind));
        Frames();
        Inject(platform::InputEvent::Make(kind == K::Pause ? K::Resume : K::FocusGained));
        Frames(30);
        EXPECT_EQ(Controller().DragSlot(), -1);
        MouseDown(Screen().SlotCenter(2));
        Frames();
        EXPECT_EQ(Controller().DragSlot(), 2) << "the mouse is read again, " << static_cast<int>(kind);
        MouseUp(Screen().SlotCenter(2));
        Frames(30);
    }
}

}  // namespace

namespace {

class EdgeInput : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        Start();
        Frames(60);
        NewSounds();
    }
};

TEST_F(EdgeInput, ATapOnATrayPieceLiftsItAndReturnsItQuietly) {
    // Lifted 1.15 cells above the slot the piece is still more than a cell below the grid.
    const platform::Vec2 slot = Screen().SlotCenter(1);
    MouseDown(slot);
    Frames();
    MouseUp(slot);
    Frames();
    EXPECT_EQ(Controller().SlotMotion(1), GameController::Motion::Returning);
    EXPECT_EQ(Haptics(platform::android::Reject), 0);
    const auto sounds = NewSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Invalid"), 0);
    EXPECT_TRUE(Game().Hand()[1].has_value());
}

TEST_F(EdgeInput, HalfACellOverTheLeftEdgeSnapsToColumnZero) {
    const auto move = FindMove(Game(), [](const core::MoveResult& r) { return r.Col == 0; });
    ASSERT_TRUE(move);
    const platform::Vec2 from = Screen().SlotCenter(move->Slot);
    Drag(from, DropPointFor(move->Slot, from, -0.5f, static_cast<float>(move->Row)));
    EXPECT_FALSE(Game().Hand()[static_cast<size_t>(move->Slot)].has_value());
    EXPECT_NE(Game().Board()[static_cast<size_t>(move->Row * 8)], 0);
}

TEST_F(EdgeInput, MoreThanACellOffTheBoardIsNotNearIt) {
    const auto move = FindMove(Game(), [](const core::MoveResult& r) { return r.Col == 0; });
    ASSERT_TRUE(move);
    const platform::Vec2 from = Screen().SlotCenter(move->Slot);
    MouseDown(from);
    Frames();
    MouseMove(DropPointFor(move->Slot, from, -1.3f, static_cast<float>(move->Row)));
    Frames();
    EXPECT_EQ(CountShown(*App().Scene().Find("Tilewick"), "Ghost"), 0);
    MouseUp(DropPointFor(move->Slot, from, -1.3f, static_cast<float>(move->Row)));
    Frames();
    EXPECT_TRUE(Game().Hand()[static_cast<size_t>(move->Slot)].has_value());
    EXPECT_EQ(Haptics(platform::android::Reject), 0);
}

}  // namespace
