#pragma once

#include <string_view>

#include "app/tool/ScreenOptions.h"
#include "game/Layout.h"

namespace tilewick::tool {

// The largest sprite side a subcommand draws; beyond it a screen's density asks for sprites of
// hundreds of megabytes.
inline constexpr int32_t MaxSpritePx = 1024;

// Throws UsageError naming the density (or the safe area and width when the density is unknown, as
// `names` calls them) when the screen's sprites would be larger than MaxSpritePx.
void RequireDrawableSprites(const Layout& layout, const ScreenOptions& screen, std::string_view command,
                            const ScreenNames& names = {});

}  // namespace tilewick::tool
