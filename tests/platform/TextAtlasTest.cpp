#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "GfxTestSupport.h"
#include "platform/Font.h"
#include "platform/TextRasterizer.h"
#include "platform/TextureAtlas.h"
#include "platform/sdl/ShaperKerning.h"

namespace tilewick::platform {
namespace {

// Alpha of a w x h picture, bottom row first.
struct Coverage {
    int Width = 0;
    int Height = 0;
    std::vector<int> Alpha;
    int At(int x, int y) const {
        if (x < 0 || y < 0 || x >= Width || y >= Height) return 0;
        return Alpha[static_cast<size_t>(y * Width + x)];
    }
};

Coverage OfTexture(const Texture& t) {
    Coverage c{t.Width(), t.Height(), {}};
    auto px = t.Pixels(0);
    for (size_t i = 3; i < px.size(); i += 4) c.Alpha.push_back(px[i]);
    return c;
}

// The line's glyph quads copied out of their atlas pages into one picture of the line's size (where
// two glyphs overlap, the larger coverage).
Coverage OfLine(const TextLine& line) {
    Coverage c{line.Width, line.Height, std::vector<int>(static_cast<size_t>(line.Width * line.Height), 0)};
    for (const GlyphQuad& g : line.Glyphs) {
        const int pw = g.Page->Width();
        const int ph = g.Page->Height();
        const int u = static_cast<int>(std::lrint(g.Uv.X * static_cast<float>(pw)));
        const int v = static_cast<int>(std::lrint(g.Uv.Y * static_cast<float>(ph)));
        auto px = g.Page->Pixels(0);
        for (int y = 0; y < static_cast<int>(g.Local.Height); ++y)
            for (int x = 0; x < static_cast<int>(g.Local.Width); ++x) {
                const int lx = static_cast<int>(g.Local.X) + x;
                const int ly = static_cast<int>(g.Local.Y) + y;
                if (lx < 0 || ly < 0 || lx >= c.Width || ly >= c.Height) {
                    ADD_FAILURE() << "a glyph reaches past the line";
                    continue;
                }
                const int a =
                    px[(static_cast<size_t>(v + y) * static_cast<size_t>(pw) + static_cast<size_t>(u + x)) *
                           4 +
                       3];
                int& out = c.Alpha[static_cast<size_t>(ly * c.Width + lx)];
                out = std::max(out, a);
            }
    }
    return c;
}

// Pixels of `a` that no pixel of `b` within one pixel matches (coverage within `slack`).
int Unmatched(const Coverage& a, const Coverage& b, int slack) {
    int count = 0;
    for (int y = 0; y < a.Height; ++y)
        for (int x = 0; x < a.Width; ++x) {
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = std::abs(a.At(x, y) - b.At(x + dx, y + dy)) <= slack;
            count += !found;
        }
    return count;
}

// The HUD's texts (its fixed captions and typical changing ones) at the sizes of a 450-point-wide
// window and of a 1080-pixel phone screen.
TEST(TextAtlasTest, LinesFromTheAtlasMatchTheOnePictureRenderingWithinAPixel) {
    auto app = test::MakeApp("dummy", 10, 10, true);
    const Font& font = Font::Default();
    const char* texts[] = {"T I L E W I C K",
                           "NEW GAME",
                           "BEST",
                           "COMBO",
                           "1,234,567",
                           "\u00D73",
                           "120 FPS",
                           "ALL CLEAR!",
                           "+1,480",
                           "COMBO \u00D74   (360 \u00D7 4)",
                           "Update 1.2.0 available \u00B7 tap to download",
                           "Downloading update\u2026 42%",
                           "NO MOVES LEFT",
                           "Play again",
                           "No ads. No timers. No nonsense.",
                           "v0.1.0"};
    TextLine line;
    for (int size : {18, 52, 121})
        for (bool bold : {true, false})
            for (const char* text : texts) {
                SCOPED_TRACE(std::string(text) + " at " + std::to_string(size) + (bold ? " bold" : ""));
                app->Text().Layout(font, bold, size, text, line);
                auto picture = app->Text().Render(font, bold, size, text);
                ASSERT_TRUE(picture);
                EXPECT_EQ(line.Width, picture->Width());
                EXPECT_EQ(line.Height, picture->Height());
                if (line.Width != picture->Width() || line.Height != picture->Height()) continue;
                const Coverage atlas = OfLine(line);
                const Coverage reference = OfTexture(*picture);
                EXPECT_EQ(Unmatched(atlas, reference, 24), 0);
                EXPECT_EQ(Unmatched(reference, atlas, 24), 0);
            }
}

// Each pair is shaped once into a table that grows past its first thousand pairs; what it gives stays
// what the shaper gives.
TEST(TextAtlasTest, KerningTableKeepsEveryPairAsItGrows) {
    const Font& font = Font::Default();
    ShaperKerning remembered(font.Data(true), 52);
    std::vector<int> first;
    for (char32_t a = 0x20; a < 0x7F; ++a)
        for (char32_t b = 0x20; b < 0x40; ++b) first.push_back(remembered.Between(a, b));
    ASSERT_GT(first.size(), 2000u);
    size_t i = 0;
    for (char32_t a = 0x20; a < 0x7F; ++a)
        for (char32_t b = 0x20; b < 0x40; ++b, ++i) {
            EXPECT_EQ(remembered.Between(a, b), first[i]);
            if (i % 97 != 0) continue;
            ShaperKerning fresh(font.Data(true), 52);
            EXPECT_EQ(fresh.Between(a, b), first[i]);
        }
}

}  // namespace
}  // namespace tilewick::platform
