#include "game/WindowIcon.h"

#include <cstddef>
#include <vector>

#include "game/Layout.h"
#include "game/Palette.h"
#include "game/SpriteRaster.h"

namespace tilewick::WindowIcon {
namespace {

// A pixel of margin keeps the anti-aliased edge off the icon's border.
constexpr int Margin = 2;

}  // namespace

platform::Image Make() {
    const int block = Side - 2 * Margin;
    // Rounded like the board's blocks, without their dp floor: the icon has no screen density.
    const int32_t radius = Layout::BlockRadiusPxFor(block);
    const Pixmap picture = SpriteRaster::DrawBlock(block, radius, Palette::Accent);
    // The picture's rows go bottom-up; an image's go top-down.
    std::vector<uint8_t> rgba(static_cast<size_t>(Side) * Side * 4, 0);
    for (int y = 0; y < block; ++y) {
        for (int x = 0; x < block; ++x) {
            const auto px = picture.At(x, y);
            const size_t row = static_cast<size_t>(Side - 1 - (y + Margin));
            const size_t at = (row * Side + static_cast<size_t>(x + Margin)) * 4;
            for (size_t c = 0; c < 4; ++c) rgba[at + c] = px[c];
        }
    }
    return platform::Image(Side, Side, std::move(rgba));
}

}  // namespace tilewick::WindowIcon
