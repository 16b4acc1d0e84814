// The layer the SDL backend keeps between frames: the game's frames drawn from it are the pictures
// they are when every quad is drawn, over a drag, a drop that clears lines with its effects, and the
// game-over card, on a phone's screen, under SDL's software renderer (dummy driver) and its OpenGL
// renderer (Mesa, offscreen driver); and a dragged frame really is drawn from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/DrawList.h"
#include "platform/Image.h"
#include "platform/sdl/SdlDrawBackend.h"
#include "platform/sdl/testing/SdlEventQueue.h"
#include "tests/e2e/GameHarness.h"
#include "tests/e2e/SceneQuery.h"

using namespace tilewick;
using namespace tilewick::testing;

namespace {

constexpr int MostLevelsApart = 1;  // per channel
// A dragged frame from the layer covers the board once and the piece; drawn whole it covers the
// board's border, surface, empty cells and blocks, about 1.2 screens. The mean over the drag's frames
// (a frame that draws the layer anew fills more).
constexpr double MostScreensFilledWhileDragging = 0.75;
constexpr int DragFrames = 40;
constexpr int LiftFrames = 2;  // the drag's first frames, while the press lifts the piece
// Frames after the opening by which nothing moves any more.
constexpr int StillAfterFrames = 600;

class LayeredFrames : public GameHarness, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        setenv("SDL_VIDEODRIVER", GetParam(), 1);
        Start();
        Frames(60);
        Capture("the opening");
    }

    platform::SdlDrawBackend& Backend() const {
        return dynamic_cast<platform::SdlDrawBackend&>(App().Backend());
    }

    // The current frame as the game draws it (from the layer where it can), compared with the same
    // frame drawn whole on the same renderer; returns what drawing it from the layer cost.
    platform::SdlDrawBackend::Stats Capture(const std::string& what) {
        const platform::Image layered = Drawn();
        const platform::SdlDrawBackend::Stats stats = Backend().LastStats();
        Backend().UseLayers(false);
        const platform::Image whole = Drawn();
        Backend().UseLayers(true);
        ExpectSamePicture(layered, whole, what);
        if (stats.QuadsFromLayer > 0) ++_fromLayer;
        return stats;
    }
    // Steps a frame and captures it.
    platform::SdlDrawBackend::Stats Frame(const std::string& what) {
        Frames();
        return Capture(what);
    }
    int FramesFromLayer() const { return _fromLayer; }

private:
    // The frame last stepped, drawn by the SDL renderer (the harness records the frames it steps).
    platform::Image Drawn() {
        App().Scene().BuildDrawList(_frame);
        Backend().Draw(_frame);
        return Backend().ReadPixels(_frame.Width, _frame.Height);
    }

    static void ExpectSamePicture(const platform::Image& a, const platform::Image& b,
                                  const std::string& what) {
        ASSERT_FALSE(a.Empty()) << what;
        ASSERT_EQ(a.Width(), b.Width()) << what;
        ASSERT_EQ(a.Height(), b.Height()) << what;
        long long apart = 0;
        int most = 0;
        for (size_t i = 0; i < a.Rgba().size(); ++i) {
            const int d = std::abs(static_cast<int>(a.Rgba()[i]) - static_cast<int>(b.Rgba()[i]));
            most = std::max(most, d);
            if (d > MostLevelsApart) ++apart;
        }
        EXPECT_EQ(apart, 0) << what << ": channels more than " << MostLevelsApart << " level apart, up to "
                            << most;
    }

    platform::DrawList _frame;
    int _fromLayer = 0;
};

TEST_P(LayeredFrames, ADragIsDrawnFromTheLayerAsItIsWhole) {
    const int32_t slot = 1;
    const platform::Vec2 from = Screen().SlotCenter(slot);
    MouseDown(from);
    Frame("the press");
    const platform::Vec2 centre =
        Screen().GridTopLeft + platform::Vec2{Screen().GridSize / 2.0f, -Screen().GridSize / 2.0f};
    // Over the board, a column to and fro every few frames: the shadow moves now and then, the piece
    // every frame.
    double filled = 0.0;
    int counted = 0;
    for (int frame = 0; frame < DragFrames; ++frame) {
        const float step = static_cast<float>((frame / 4) % 3) * Screen().Cell;
        MouseMove(centre + platform::Vec2{step, 0.4f * static_cast<float>(frame % 4)});
        const platform::SdlDrawBackend::Stats stats = Frame("drag frame " + std::to_string(frame));
        // The board stood still since the press: from the lift on, the layer holds it.
        if (frame >= LiftFrames) {
            EXPECT_GT(stats.QuadsFromLayer, 0) << "drag frame " << frame;
            filled += stats.ScreensFilled;
            ++counted;
        }
    }
    EXPECT_LE(filled / counted, MostScreensFilledWhileDragging);
    MouseUp(centre);
}

TEST_P(LayeredFrames, ADropThatClearsAndItsEffectsAreDrawnFromTheLayerAsTheyAreWhole) {
    // Plain moves up to one that clears a line.
    for (int move = 0; move < 30; ++move) {
        if (FindMove(Game(), [](const core::MoveResult& m) { return !m.Clears->Cells.empty(); })) break;
        const auto any = FindMove(Game(), [](const core::MoveResult&) { return true; });
        ASSERT_TRUE(any);
        PlayMove(any->Slot, any->Col, any->Row);
    }
    Frames(120);
    Capture("before the clearing move");
    const auto clearing =
        FindMove(Game(), [](const core::MoveResult& m) { return !m.Clears->Cells.empty(); });
    ASSERT_TRUE(clearing) << "no clearing move came up";
    const platform::Vec2 from = Screen().SlotCenter(clearing->Slot);
    const platform::Vec2 to = DropPointFor(clearing->Slot, from, static_cast<float>(clearing->Col),
                                           static_cast<float>(clearing->Row));
    MouseDown(from);
    Frame("the press");
    for (int i = 1; i <= 6; ++i) {
        MouseMove(from + (to - from) * (static_cast<float>(i) / 6.0f));
        Frame("carrying, " + std::to_string(i));
    }
    const int fromLayerBeforeTheDrop = FramesFromLayer();
    const int32_t linesBefore = Game().Lines();
    MouseUp(to);
    // The clear, its pops, shards, flash and shake, the score's roll and the tray's refill.
    for (int frame = 0; frame < 150; ++frame) Frame("after the drop, frame " + std::to_string(frame));
    EXPECT_GT(Game().Lines(), linesBefore);
    EXPECT_GT(FramesFromLayer(), fromLayerBeforeTheDrop);
}

TEST_P(LayeredFrames, TheGameOverCardIsDrawnFromTheLayerAsItIsWhole) {
    while (!Game().IsOver()) {
        const auto any = FindMove(Game(), [](const core::MoveResult&) { return true; });
        ASSERT_TRUE(any);
        PlayMove(any->Slot, any->Col, any->Row);
    }
    Capture("the last move");
    // The card comes in and stays.
    for (int frame = 0; frame < 120; ++frame) Frame("game over, frame " + std::to_string(frame));
    EXPECT_TRUE(Controller().HudView().GameOverShown());
    EXPECT_GT(FramesFromLayer(), 0);
}

TEST_P(LayeredFrames, ALayerLostWithTheRenderersTargetsIsDrawnAgain) {
    MouseDown(Screen().SlotCenter(1));
    const platform::Vec2 centre =
        Screen().GridTopLeft + platform::Vec2{Screen().GridSize / 2.0f, -Screen().GridSize / 2.0f};
    for (int frame = 0; frame < 4; ++frame) {
        MouseMove(centre + platform::Vec2{static_cast<float>(frame), 0.0f});
        Frame("drag frame " + std::to_string(frame));
    }
    ASSERT_TRUE(platform::SdlEventQueue::PushRenderTargetsReset());
    MouseMove(centre);
    // The frame after the reset makes the layer anew and draws it; the next is drawn from it again.
    const platform::SdlDrawBackend::Stats after = Frame("the frame after the reset");
    EXPECT_EQ(after.TextureCreations, 1);
    MouseMove(centre + platform::Vec2{1.0f, 0.0f});
    const platform::SdlDrawBackend::Stats next = Frame("the next frame");
    EXPECT_GT(next.QuadsFromLayer, 0);
    EXPECT_EQ(next.TextureCreations, 0);
}

// Once the App makes the layer ahead, a frame that finds none of its size draws every quad rather than
// make one while the player watches; the layer made ahead is then drawn from.
TEST_P(LayeredFrames, ALayerMadeAheadIsNeverMadeWhileDrawing) {
    Backend().PrepareFrames(Width / 2, Height / 2, nullptr, true);  // another screen's: of no use here
    MouseDown(Screen().SlotCenter(1));
    const platform::Vec2 centre =
        Screen().GridTopLeft + platform::Vec2{Screen().GridSize / 2.0f, -Screen().GridSize / 2.0f};
    for (int frame = 0; frame < 4; ++frame) {
        MouseMove(centre + platform::Vec2{static_cast<float>(frame), 0.0f});
        const platform::SdlDrawBackend::Stats stats = Frame("drag frame " + std::to_string(frame));
        EXPECT_EQ(stats.TextureCreations, 0) << "drag frame " << frame;
        EXPECT_EQ(stats.QuadsFromLayer, 0) << "drag frame " << frame;
    }
    Backend().PrepareFrames(Width, Height, nullptr, true);
    for (int frame = 4; frame < 8; ++frame) {
        MouseMove(centre + platform::Vec2{static_cast<float>(frame), 0.0f});
        const platform::SdlDrawBackend::Stats stats = Frame("drag frame " + std::to_string(frame));
        EXPECT_EQ(stats.TextureCreations, 0) << "drag frame " << frame;
        if (frame > 4) {
            EXPECT_GT(stats.QuadsFromLayer, 0) << "drag frame " << frame;
        }
    }
}

// A layer made ahead with the frame on screen rehearsed in it holds that frame: the next frame, the
// same, is copied from it rather than drawn into it again, and shows the same picture.
TEST_P(LayeredFrames, ALayerRehearsedWithTheFrameOnScreenIsCopiedAtOnce) {
    Frames(StillAfterFrames);
    double filled[2] = {};
    for (const bool rehearsed : {false, true}) {
        const std::string what = rehearsed ? "after a rehearsed layer" : "after a bare layer";
        platform::DrawList shown;
        App().Scene().BuildDrawList(shown);
        Backend().ForgetLayer();
        Backend().PrepareFrames(Width, Height, rehearsed ? &shown : nullptr, true);
        const platform::SdlDrawBackend::Stats next = Frame(what);
        if (rehearsed) {
            EXPECT_EQ(next.QuadsFromLayer, static_cast<int>(shown.Quads.size())) << what;
        } else {
            EXPECT_GT(next.QuadsFromLayer, 0) << what;
        }
        EXPECT_EQ(next.TextureCreations, 0) << what;
        filled[rehearsed] = next.ScreensFilled;
    }
    // Drawing the layer again would cover the screen once more.
    EXPECT_LT(filled[1], filled[0] - 0.5);
}

INSTANTIATE_TEST_SUITE_P(Renderers, LayeredFrames, ::testing::Values("dummy", "offscreen"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
