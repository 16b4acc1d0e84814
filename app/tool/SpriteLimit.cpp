#include "app/tool/SpriteLimit.h"

#include <algorithm>
#include <string>

#include "app/tool/Command.h"

namespace tilewick::tool {
namespace {

// The block, the game-over card's panel (the HUD's largest radius) and the loudspeaker icon.
int32_t LargestSpritePx(const Layout& layout) {
    const int32_t cardPanel = 2 * layout.RoundPx(26.0f) + 4;
    const int32_t icon = std::max(16, layout.RoundPx(30.0f));
    return std::max({layout.BlockPx, cardPanel, icon});
}

}  // namespace

void RequireDrawableSprites(const Layout& layout, const ScreenOptions& screen, std::string_view command,
                            const ScreenNames& names) {
    const int32_t side = LargestSpritePx(layout);
    if (side <= MaxSpritePx) return;
    const std::string option =
        screen.Dpi > Layout::UnknownDpiLimit ? names.Dpi : names.Safe + " (or " + names.Width + ")";
    throw UsageError(option + " gives " + std::to_string(layout.Dp) + " pixels per dp, which needs " +
                     std::to_string(side) + "-pixel sprites; " + std::string(command) + " draws at most " +
                     std::to_string(MaxSpritePx));
}

}  // namespace tilewick::tool
