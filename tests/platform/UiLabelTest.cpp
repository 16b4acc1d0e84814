#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GfxTestSupport.h"
#include "platform/Font.h"
#include "platform/TextRasterizer.h"
#include "platform/UiCanvas.h"
#include "platform/UiLabel.h"

namespace tilewick::platform {
namespace {

using test::MakeApp;

class UiLabelTest : public ::testing::Test {
protected:
    UiLabelTest() : app(MakeApp("dummy", 300, 200, true)) {
        UiNode& root = app->Scene().CreateObject("Hud").AddComponent<UiCanvas>().Root();
        label = &root.CreateChild<UiLabel>("Label");
        label->SetSizeDelta({100, 30});  // centred: (100, 85) to (200, 115)
        label->SetText("Score 1,234");
        label->SetFontSize(20);
    }
    const std::vector<DrawQuad>& Draw() {
        app->Capture();
        return app->Recording()->LastFrame().Quads;
    }
    std::unique_ptr<App> app;
    UiLabel* label;
};

TEST_F(UiLabelTest, RendersAgainOnlyWhenTextSizeOrStyleChange) {
    Draw();
    ASSERT_EQ(label->RenderCount(), 1);
    struct Change {
        const char* what;
        std::function<void(UiLabel&)> apply;
        bool rerenders;
    };
    const Change changes[] = {
        {"nothing", [](UiLabel&) {}, false},
        {"colour",
         [](UiLabel& l) {
             l.SetColor({1, 0, 0, 0.5f});
         },
         false},
        {"alignment", [](UiLabel& l) { l.SetAlignment(TextAlign::Right); }, false},
        {"shadow",
         [](UiLabel& l) {
             l.SetShadow({0, 0, 0, 0.55f}, {0, -3});
         },
         false},
        {"position and scale",
         [](UiLabel& l) {
             l.SetAnchoredPosition({5, 5});
             l.SetLocalScale({1.2f, 1.2f, 1});
         },
         false},
        {"same text again", [](UiLabel& l) { l.SetText("Score 1,234"); }, false},
        {"text", [](UiLabel& l) { l.SetText("Score 1,235"); }, true},
        {"size", [](UiLabel& l) { l.SetFontSize(21); }, true},
        {"bold", [](UiLabel& l) { l.SetBold(true); }, true},
        {"two changes in one frame",
         [](UiLabel& l) {
             l.SetText("A");
             l.SetFontSize(30);
         },
         true},
    };
    for (const Change& c : changes) {
        int before = label->RenderCount();
        c.apply(*label);
        Draw();
        Draw();
        EXPECT_EQ(label->RenderCount() - before, c.rerenders ? 1 : 0) << c.what;
    }
}

// Where the label's line lies on screen: its first glyph's corner less the glyph's place in the line.
Rect LineOnScreen(const UiLabel& label, const std::vector<DrawQuad>& quads) {
    const GlyphQuad& first = label.Line().Glyphs.front();
    return {quads.front().Positions[0].X - first.Local.X, quads.front().Positions[0].Y - first.Local.Y,
            static_cast<float>(label.Line().Width), static_cast<float>(label.Line().Height)};
}

TEST_F(UiLabelTest, AlignmentPlacesTheLineWithoutClipping) {
    label->SetText("a rather long line that overflows");
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        label->SetAlignment(align);
        const auto& q = Draw();
        ASSERT_EQ(q.size(), label->Line().Glyphs.size());
        ASSERT_EQ(q.size(), 28u) << "a quad per glyph with ink, none for the spaces";
        const Rect line = LineOnScreen(*label, q);
        const float width = line.Width;
        ASSERT_GT(width, 100.0f);  // wider than its rectangle, not cut
        for (const DrawQuad& glyph : q) {
            EXPECT_GE(glyph.Positions[0].X, line.X);
            EXPECT_LE(glyph.Positions[2].X, line.X + line.Width);
            EXPECT_GE(glyph.Positions[0].Y, line.Y);
            EXPECT_LE(glyph.Positions[2].Y, line.Y + line.Height);
        }
        float left = line.X;
        float mid = line.Y + line.Height / 2;
        EXPECT_FLOAT_EQ(mid, 100.0f);  // vertically centred
        float expected = align == TextAlign::Left     ? left
                         : align == TextAlign::Center ? left + width / 2
                                                      : left + width;
        float anchor = align == TextAlign::Left ? 100.0f : align == TextAlign::Center ? 150.0f : 200.0f;
        EXPECT_FLOAT_EQ(expected, anchor);
    }
}

TEST_F(UiLabelTest, ShadowIsTheSameLineOffsetAndUnderneath) {
    label->SetColor({1, 1, 1, 0.5f});
    label->SetShadow({0, 0, 0, 0.55f}, {0, -3});
    const auto& q = Draw();
    const size_t glyphs = label->Line().Glyphs.size();
    ASSERT_EQ(glyphs, 10u);
    ASSERT_EQ(q.size(), 2 * glyphs) << "the whole shadow, then the whole line";
    for (size_t i = 0; i < glyphs; ++i) {
        const DrawQuad& shadow = q[i];
        const DrawQuad& ink = q[glyphs + i];
        EXPECT_EQ(shadow.Texture, ink.Texture);
        EXPECT_EQ(shadow.Uvs, ink.Uvs);
        EXPECT_FLOAT_EQ(shadow.Positions[0].Y, ink.Positions[0].Y - 3);
        EXPECT_FLOAT_EQ(shadow.Positions[0].X, ink.Positions[0].X);
        EXPECT_FLOAT_EQ(shadow.Tint.A, 0.55f * 0.5f);
        EXPECT_EQ(ink.Tint, (Color{1, 1, 1, 0.5f}));
    }
}

TEST_F(UiLabelTest, SizeIsInPixelsAndEmptyTextDrawsNothing) {
    label->SetFontSize(40);
    Draw();
    int tall = label->Line().Height;
    label->SetFontSize(20);
    Draw();
    int small = label->Line().Height;
    EXPECT_NEAR(tall, 2 * small, 2);
    EXPECT_GE(small, 20);
    label->SetText("");
    EXPECT_TRUE(Draw().empty());
}

TEST(FontTest, EmbeddedFacesHaveTheHudGlyphsAndLittleElse) {
    auto app = MakeApp("dummy", 10, 10, true);
    const Font& font = Font::Default();
    EXPECT_GT(font.Data(false).size(), 10000u);
    EXPECT_GT(font.Data(true).size(), 10000u);
    EXPECT_NE(font.Data(false).data(), font.Data(true).data());
    for (bool bold : {false, true}) {
        for (char32_t c : {U'\u2014', U'\u00d7', U'\u00b7', U'\u2026', U'A', U'0'})
            EXPECT_TRUE(app->Text().HasGlyph(font, bold, c)) << static_cast<int>(c) << (bold ? " bold" : "");
        // Printable ASCII and Latin-1 whole: numbers, version names and release texts draw from them.
        for (char32_t c = 0x20; c <= 0xFF; ++c) {
            if (c >= 0x7F && c < 0xA0) continue;  // control characters
            EXPECT_TRUE(app->Text().HasGlyph(font, bold, c)) << static_cast<int>(c);
        }
        // Cut to what the game can show: the full faces have Cyrillic and Greek.
        EXPECT_FALSE(app->Text().HasGlyph(font, bold, U'\u0416'));
        EXPECT_FALSE(app->Text().HasGlyph(font, bold, U'\u03A9'));
    }
    EXPECT_FALSE(app->Text().HasGlyph(font, false, U'\u4E00'));  // the check can fail
    // Each special character leaves ink of its own.
    for (const char* s : {"\u2014", "\u00d7", "\u00b7", "\u2026"}) {
        auto t = app->Text().Render(font, true, 24, s);
        ASSERT_TRUE(t) << s;
        int ink = 0;
        auto px = t->Pixels();
        for (size_t i = 3; i < px.size(); i += 4) ink += px[i] > 128;
        EXPECT_GT(ink, 3) << s;
    }
}

}  // namespace
}  // namespace tilewick::platform
