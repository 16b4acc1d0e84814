// The desktop's window of any shape: the game lays out in the phone-shaped play area the host reports,
// and nothing it draws leaves the window or lies over anything else.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/RecordingBackend.h"
#include "platform/UiImage.h"
#include "platform/UiLabel.h"
#include "tests/e2e/GameHarness.h"
#include "tests/e2e/SceneQuery.h"

using namespace tilewick;
using namespace tilewick::testing;

namespace {

struct Named {
    std::string Name;
    platform::Rect Box;
};

// The smallest rectangle holding `box` (empty: nothing yet) and the point p.
platform::Rect Grow(std::optional<platform::Rect> box, platform::Vec2 p) {
    if (!box) return {p.X, p.Y, 0.0f, 0.0f};
    const float x0 = std::min(box->X, p.X);
    const float y0 = std::min(box->Y, p.Y);
    const float x1 = std::max(box->X + box->Width, p.X);
    const float y1 = std::max(box->Y + box->Height, p.Y);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rounding of positions to whole pixels is allowed for; anything more is a real overlap.
constexpr float Slack = 0.5f;

bool Inside(platform::Rect r, float width, float height) {
    return r.X >= -Slack && r.Y >= -Slack && r.X + r.Width <= width + Slack &&
           r.Y + r.Height <= height + Slack;
}

bool Overlap(platform::Rect a, platform::Rect b) {
    return a.X + Slack < b.X + b.Width && b.X + Slack < a.X + a.Width && a.Y + Slack < b.Y + b.Height &&
           b.Y + Slack < a.Y + a.Height;
}

class WindowLayout : public GameHarness, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // Where the quads made by the interface nodes `names` were drawn in the last frame (the text a
    // label drew, not its layout box: text may overflow it).
    platform::Rect Drawn(std::initializer_list<const char*> names) const {
        std::optional<platform::Rect> box;
        for (const char* name : names) {
            const void* source = nullptr;
            if (const auto* label = FindNode<platform::UiLabel>(Controller().HudView().Root(), name)) {
                source = label;
            } else if (const auto* image = FindNode<platform::UiImage>(Controller().HudView().Root(), name)) {
                source = image;
            }
            EXPECT_NE(source, nullptr) << name;
            for (const platform::DrawQuad& q : App().Recording()->LastFrame().Quads) {
                if (q.Source != source) continue;
                for (const platform::Vec2& p : q.Positions) box = Grow(box, p);
            }
        }
        return box.value_or(platform::Rect{});
    }
};

TEST_P(WindowLayout, EverythingLiesInsideTheWindowAndNothingOverlaps) {
    const auto [width, height] = GetParam();
    StartInWindow(width, height);
    Frames(60);  // the tray has spawned, the board has popped in
    ASSERT_EQ(App().Display().Width(), width);
    ASSERT_EQ(App().Display().Height(), height);
    EXPECT_EQ(App().Display().Dpi(), 0.0f);

    const tilewick::Layout& l = Screen();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    std::vector<Named> parts = {
        {"board",
         {l.BoardCenter.X - l.BoardSize / 2.0f, l.BoardCenter.Y - l.BoardSize / 2.0f, l.BoardSize,
          l.BoardSize}},
        {"slot 0", l.SlotRect(0)},
        {"slot 1", l.SlotRect(1)},
        {"slot 2", l.SlotRect(2)},
        {"title", Drawn({"Brand"})},
        {"new game", Drawn({"NewGameBorder", "NewGame"})},
        {"sound", Drawn({"Sound"})},
        {"best", Drawn({"BestLabel", "Best"})},
        {"score", Drawn({"Score"})},
        {"combo", Drawn({"ComboLabel", "Combo", "ComboPip"})},
        {"update pill",
         FindNode<platform::UiNode>(Controller().HudView().Root(), "UpdatePill")->ScreenRect()},
        {"version", Drawn({"Version"})},
    };
    for (const Named& part : parts) {
        EXPECT_GT(part.Box.Width, 0.0f) << part.Name;
        EXPECT_TRUE(Inside(part.Box, w, h)) << part.Name << " at " << part.Box.X << ", " << part.Box.Y
                                            << " size " << part.Box.Width << " x " << part.Box.Height;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        for (size_t j = i + 1; j < parts.size(); ++j) {
            EXPECT_FALSE(Overlap(parts[i].Box, parts[j].Box)) << parts[i].Name << " / " << parts[j].Name;
        }
    }
    // The game-over card (built with every layout, shown at game over) and each of its parts.
    const auto* card = FindNode<platform::UiNode>(Controller().HudView().Root(), "Card");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(Inside(card->ScreenRect(), w, h));
    for (size_t i = 0; i < card->ChildCount(); ++i) {
        EXPECT_TRUE(Inside(card->Child(i).ScreenRect(), w, h)) << card->Child(i).Name();
    }
}

INSTANTIATE_TEST_SUITE_P(DesktopWindows, WindowLayout,
                         ::testing::Values(std::pair{1400, 700}, std::pair{800, 600}, std::pair{1000, 1000},
                                           std::pair{1500, 1550}, std::pair{270, 480}, std::pair{450, 1000}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
