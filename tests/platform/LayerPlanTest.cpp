// Which quads a backend draws from its layer, frame after frame (LayerPlan), and the rectangles a
// layer's copy covers (PixelReach).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/LayerPlan.h"
#include "platform/PixelReach.h"

namespace tilewick::platform {
namespace {

constexpr int W = 400;
constexpr int H = 800;
constexpr size_t StillQuads = 3;  // the "board": three quads over one another, 0.6 screens each

void AddRect(DrawList& list, Rect r, Color tint = {}) {
    list.AddQuad(nullptr, 0, Affine2{}, r, {0, 0, 1, 1}, tint, nullptr);
}

// A frame: the board, then a small piece at `pieceX`, then a label.
DrawList Frame(float pieceX, Color clear = {0, 0, 0, 1}, int width = W) {
    DrawList list;
    list.Reset(width, H, clear);
    for (size_t i = 0; i < StillQuads; ++i) AddRect(list, {0, 100, static_cast<float>(width), 480});
    AddRect(list, {pieceX, 200, 40, 40});
    AddRect(list, {10, 700, 100, 20});
    return list;
}

TEST(LayerPlanTest, AStartThatStoodStillForAFrameIsDrawnIntoTheLayerOnceThenCopied) {
    LayerPlan plan;
    EXPECT_EQ(plan.Plan(Frame(0)).Layered, 0u);  // nothing to compare with yet
    const LayerPlan::Step second = plan.Plan(Frame(10));
    EXPECT_EQ(second.Layered, StillQuads);
    EXPECT_TRUE(second.Redraw);
    for (int frame = 0; frame < 100; ++frame) {
        const LayerPlan::Step step = plan.Plan(Frame(static_cast<float>(20 + frame)));
        EXPECT_EQ(step.Layered, StillQuads) << frame;
        EXPECT_FALSE(step.Redraw) << frame;
    }
}

TEST(LayerPlanTest, WhatChangesAtTheStartEveryFrameIsDrawnWhole) {
    LayerPlan plan;
    for (int frame = 0; frame < 10; ++frame) {
        DrawList list = Frame(0);
        list.Quads[0].Tint.R = static_cast<float>(frame) / 10.0f;
        EXPECT_EQ(plan.Plan(list).Layered, 0u) << frame;
    }
}

TEST(LayerPlanTest, TheLayerIsDrawnAgainWhenTheTargetOrItsQuadsChangeOrItsPixelsAreLost) {
    struct Case {
        std::string What;
        DrawList Next;
        bool Forget;
        size_t Layered;
    };
    DrawList changedBoard = Frame(3);
    changedBoard.Quads[1].Tint.G = 0.5f;  // only the first quad still stands
    const std::vector<Case> cases = {
        {"the clear colour", Frame(3, {1, 0, 0, 1}), false, 0},
        {"the target's size", Frame(3, {0, 0, 0, 1}, W + 1), false, 0},
        {"one of its quads", changedBoard, false, 0},  // one quad covers less than its copy would
        {"its pixels", Frame(3), true, StillQuads},
    };
    for (const Case& c : cases) {
        LayerPlan plan;
        plan.Plan(Frame(0));
        ASSERT_EQ(plan.Plan(Frame(1)).Layered, StillQuads) << c.What;
        ASSERT_FALSE(plan.Plan(Frame(2)).Redraw) << c.What;
        if (c.Forget) plan.Forget();
        const LayerPlan::Step step = plan.Plan(c.Next);
        EXPECT_EQ(step.Layered, c.Layered) << c.What;
        EXPECT_EQ(step.Redraw, c.Layered > 0) << c.What;
    }
}

TEST(LayerPlanTest, QuadsThatMoveEveryFewFramesStayOutOfTheLayer) {
    LayerPlan plan;
    int redraws = 0;
    // The piece moves every 5th frame only: it is still for a few frames now and then, but never for
    // long. The first layer holds it; once it moved, the layer holds the board alone.
    constexpr int Every = 5;
    for (int frame = 0; frame < 200; ++frame) {
        const LayerPlan::Step step = plan.Plan(Frame(static_cast<float>(frame / Every)));
        if (frame >= Every) {
            EXPECT_EQ(step.Layered, StillQuads) << frame;
        }
        if (step.Redraw) ++redraws;
    }
    EXPECT_EQ(redraws, 2);
}

TEST(LayerPlanTest, TheLayerGrowsOnlyOverWhatStoodStillLongAndPaysForItsDrawing) {
    for (const bool large : {true, false}) {
        LayerPlan plan;
        const auto frame = [large](int n) {
            DrawList list;
            list.Reset(W, H, {0, 0, 0, 1});
            for (size_t i = 0; i < StillQuads; ++i) AddRect(list, {0, 100, W, 480});
            // Moves until frame 10, then stays: a card over the board, or a small label.
            const float x = static_cast<float>(std::min(n, 10));
            AddRect(list, large ? Rect{x, 120, 300, 400} : Rect{x, 700, 10, 10});
            AddRect(list, {static_cast<float>(n), 20, 10, 10});  // moves every frame
            return list;
        };
        size_t most = 0;
        for (int n = 0; n < 10 + 2 * static_cast<int>(LayerPlan::GrowAfterFrames); ++n)
            most = std::max(most, plan.Plan(frame(n)).Layered);
        EXPECT_EQ(most, large ? StillQuads + 1 : StillQuads) << (large ? "a large quad" : "a small quad");
    }
}

TEST(LayerPlanTest, QuadsCoveringLessThanTheirCopyWouldAreNotLayered) {
    LayerPlan plan;
    const auto frame = [] {
        DrawList list;
        list.Reset(W, H, {0, 0, 0, 1});
        AddRect(list, {0, 0, 10, 10});  // two small quads in opposite corners
        AddRect(list, {W - 10, H - 10, 10, 10});
        return list;
    };
    plan.Plan(frame());
    EXPECT_EQ(plan.Plan(frame()).Layered, 0u);
}

TEST(LayerPlanTest, ALayerHoldingTheLastFramePlannedIsCopiedAtOnceAnyOtherIsNotAdopted) {
    LayerPlan plan;
    plan.Plan(Frame(0));
    EXPECT_FALSE(plan.Adopt(Frame(5))) << "not the frame planned";
    ASSERT_TRUE(plan.Adopt(Frame(0)));
    const LayerPlan::Step same = plan.Plan(Frame(0));
    EXPECT_EQ(same.Layered, Frame(0).Quads.size());
    EXPECT_FALSE(same.Redraw);
    // The piece moves: the layer holds it where it was, so the still start is drawn into it anew.
    const LayerPlan::Step moved = plan.Plan(Frame(10));
    EXPECT_EQ(moved.Layered, StillQuads);
    EXPECT_TRUE(moved.Redraw);
}

TEST(PixelReachTest, ItsRectanglesHoldEveryPixelOfTheQuadsAndAreFew) {
    DrawList list;
    list.Reset(W, H, {});
    AddRect(list, {10.5f, 20.25f, 100, 100});  // the board, with cells inside it
    for (int i = 0; i < 5; ++i) AddRect(list, {12.0f + 15.0f * static_cast<float>(i), 30, 10, 10});
    for (int i = 0; i < 4; ++i) AddRect(list, {50.0f * static_cast<float>(i), 600, 20, 20});  // a row apart
    AddRect(list, {-5, -5, 20, 20});  // partly off screen
    PixelReach reach;
    reach.Reset(W, H);
    for (const DrawQuad& q : list.Quads) reach.Add(q);
    EXPECT_LE(reach.Rects().size(), PixelReach::MostRects);
    for (const PixelRect& r : reach.Rects()) {
        EXPECT_GE(r.X0, 0);
        EXPECT_GE(r.Y0, 0);
        EXPECT_LE(r.X1, W);
        EXPECT_LE(r.Y1, H);
    }
    // Every pixel whose centre is inside a quad is inside a rectangle.
    for (const DrawQuad& q : list.Quads) {
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const float cx = static_cast<float>(x) + 0.5f;
                const float cy = static_cast<float>(y) + 0.5f;
                if (cx < q.Positions[0].X || cx > q.Positions[2].X || cy < q.Positions[0].Y ||
                    cy > q.Positions[2].Y)
                    continue;
                bool held = false;
                for (const PixelRect& r : reach.Rects())
                    held = held || (x >= r.X0 && x < r.X1 && y >= r.Y0 && y < r.Y1);
                ASSERT_TRUE(held) << x << ", " << y;
            }
        }
    }
    // The cells inside the board add nothing to it.
    PixelReach withoutCells;
    withoutCells.Reset(W, H);
    for (size_t i = 0; i < list.Quads.size(); ++i)
        if (i < 1 || i > 5) withoutCells.Add(list.Quads[i]);
    EXPECT_EQ(reach.Pixels(), withoutCells.Pixels());
}

}  // namespace
}  // namespace tilewick::platform
