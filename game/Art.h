#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <variant>
#include <vector>

#include "game/Palette.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/TextureAtlas.h"

namespace tilewick {

class Pixmap;

// The game's sprite set, rasterised at run time at the pixel sizes of the current layout: the seven
// block sprites, the tintable white square, rounded nine-slice panels for the world and the interface
// (cached by radius) and the loudspeaker icons. Each picture is drawn into a place of the shared
// atlas (so the board, the pieces, the effects and the HUD draw from one texture), or into a texture
// of its own when it is too large for an atlas page. Every place and sprite it makes stays its own:
// Build and Release give them all back, so after a Build every user must fetch its sprites again.
// All sprites cover their whole square picture with the pivot at the centre. Main thread only.
class Art {
public:
    using SpritePtr = std::shared_ptr<platform::Sprite>;
    using BlockSprites = std::array<SpritePtr, static_cast<size_t>(Palette::Size())>;

    // World sprites use one texel per world unit (one screen pixel under the game's camera); interface
    // sprites use the interface layer's reference density, so their borders land one texel per pixel.
    static constexpr float WorldPixelsPerUnit = 1.0f;
    static constexpr float UiPixelsPerUnit = 100.0f;

    // Empty: Blocks and White stay null until the first Build.
    Art() = default;
    // Where the pictures go from now on: packed into `atlas` (the App's, so that they batch with the
    // text), or each into a texture of its own when it is null or has no room.
    void UseAtlas(platform::TextureAtlas* atlas) { _atlas = atlas; }
    // Releases everything still owned.
    ~Art();
    Art(const Art&) = delete;
    Art& operator=(const Art&) = delete;

    // Blocks()[v - 1] shows colour number v; BlockPx square, 1 pixel per unit, not sliced.
    const BlockSprites& Blocks() const { return _blocks; }
    // A white rounded square of block size, coverage in alpha; the board and the effects tint it.
    const SpritePtr& White() const { return _white; }

    // A white panel of corner radius radiusPx (>= 0) on a 2r + 4 square, sliced with a border of r + 1
    // on every side; 1 pixel per unit. Cached per radius until the next Build.
    SpritePtr WorldPanel(int32_t radiusPx);
    // The same panel at the interface layer's 100 pixels per unit, cached separately.
    SpritePtr UiPanel(int32_t radiusPx);
    // The sound button's white glyph on a max(16, sizePx) square, with sound waves when on and a cross
    // when off; 100 pixels per unit, not sliced. A new sprite on every call, owned until the next Build.
    SpritePtr SpeakerIcon(int32_t sizePx, bool on);

    // Releases everything, then draws the seven blocks and White at blockPx (>= 8) with corner radius
    // radiusPx.
    void Build(int32_t blockPx, int32_t radiusPx);
    // Destroys every texture and sprite made so far, oldest first (each texture just before its
    // sprite), and clears the panel caches. Blocks and White keep pointing at the destroyed sprites
    // until the next Build.
    void Release();

    // How many platform objects (atlas places or textures, and sprites) are owned and not yet released.
    size_t OwnedCount() const { return _owned.size(); }

private:
    using Owned =
        std::variant<std::shared_ptr<platform::AtlasRegion>, std::shared_ptr<platform::Texture>, SpritePtr>;

    // Puts the picture into the atlas (or a texture of its own, with its mip chain) and makes a sprite
    // of it; records both.
    SpritePtr Own(const Pixmap& pixels, float pixelsPerUnit, float border);
    SpritePtr Panel(std::map<int32_t, SpritePtr>& cache, int32_t radiusPx, float pixelsPerUnit);

    BlockSprites _blocks;
    SpritePtr _white;
    std::map<int32_t, SpritePtr> _worldPanels;
    std::map<int32_t, SpritePtr> _uiPanels;
    std::vector<Owned> _owned;  // creation order
    platform::TextureAtlas* _atlas = nullptr;
};

}  // namespace tilewick
