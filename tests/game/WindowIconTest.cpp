#include "game/WindowIcon.h"

#include <gtest/gtest.h>

#include "game/Palette.h"
#include "game/Pixmap.h"

using namespace tilewick;

namespace {

int Brightness(std::array<uint8_t, 4> p) {
    return p[0] + p[1] + p[2];
}

TEST(WindowIcon, IsOneAccentBlockUprightOnATransparentSquare) {
    const platform::Image icon = WindowIcon::Make();
    ASSERT_EQ(icon.Width(), WindowIcon::Side);
    ASSERT_EQ(icon.Height(), WindowIcon::Side);
    const int last = WindowIcon::Side - 1;
    for (auto [x, y] : {std::pair{0, 0}, std::pair{last, 0}, std::pair{0, last}, std::pair{last, last}}) {
        EXPECT_EQ(icon.At(x, y)[3], 0) << x << ", " << y;  // rounded corners, margin
    }
    const auto centre = icon.At(WindowIcon::Side / 2, WindowIcon::Side / 2);
    EXPECT_EQ(centre[3], 255);
    EXPECT_EQ(centre[0], Pixmap::ToByte(Palette::Accent.R));
    EXPECT_EQ(centre[1], Pixmap::ToByte(Palette::Accent.G));
    EXPECT_EQ(centre[2], Pixmap::ToByte(Palette::Accent.B));
    // The block's darker lip runs along its bottom, the highlight bar near its top: the right way up.
    EXPECT_LT(Brightness(icon.At(WindowIcon::Side / 2, 4)), Brightness(centre));
    EXPECT_GT(Brightness(icon.At(WindowIcon::Side / 2, 49)), Brightness(centre));
}

}  // namespace
