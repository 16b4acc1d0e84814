#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "platform/Rect.h"
#include "platform/Texture.h"

namespace tilewick::platform {

class AtlasRegion;

// Pages of packed pictures (glyphs, sprites) so that a frame draws from very few textures. Each page
// is a Texture page with a short mip chain (levels 1, 1/2, 1/4, 1/8): every picture sits on a grid of
// Padding texels with Padding texels of its own edge colour (alpha 0) around it, so sampling any of
// those levels, even magnified, reads nothing of a neighbour. Drawn smaller than an eighth, a picture
// is minified from the last level. Each page also holds a white block (Texture::WhiteTexel). Pages
// are made when the others are full and destroyed once nothing is left on them. Main thread only.
class TextureAtlas {
public:
    static constexpr int Levels = 4;
    static constexpr int Padding = 1 << (Levels - 1);
    // The side of a page by default: room for everything one frame of a 1080 x 2400 screen draws.
    static constexpr int MinPageSide = 1024;
    static constexpr int ReferenceScreenPixels = 1080 * 2400;
    // A screen this much larger than the reference still keeps its page (a page's canvas rounded up
    // by a pixel, as a browser's 1081 x 2401, or a phone a few rows taller).
    static constexpr double ScreenPixelsSlack = 1.05;

    TextureAtlas() = default;
    // The side of a page for a screen of width x height pixels: the pictures a frame draws grow with
    // the screen's pixels, so a page holds the same share of them as a MinPageSide page does on the
    // reference screen; a power of two (so texel positions stay exact fractions of the page), from
    // MinPageSide up, no larger than maxSide unless MinPageSide is.
    static int PageSideFor(int width, int height, int maxSide);
    // The side of the pages made from now on (a multiple of Padding); pages made before keep theirs.
    void SetPageSide(int side);
    int PageSide() const { return _pageSide; }
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Room for a width x height picture (its texels undefined until written); null for a size below
    // 1 or a picture too large for a page. The room is given back when the region is released or
    // dropped.
    std::shared_ptr<AtlasRegion> Allocate(int width, int height);
    size_t PageCount() const { return _pages.size(); }
    // The texture of page `index` (below PageCount()).
    const std::shared_ptr<Texture>& PageTexture(size_t index) const;
    // Regions handed out so far, released ones included: a frame that packs nothing leaves it as it is.
    long long Allocations() const { return _allocations; }
    // Brings every page's smaller levels up to date with what was written (Texture::MakeLevels).
    void MakeLevels();

    struct Page;

private:
    friend class AtlasRegion;
    void Drop(const Page* page);

    std::vector<std::shared_ptr<Page>> _pages;
    int _pageSide = MinPageSide;
    long long _allocations = 0;
};

// One picture's place on a page. Released when asked or when the last holder lets go.
class AtlasRegion {
public:
    AtlasRegion(std::shared_ptr<TextureAtlas::Page> page, TextureAtlas* atlas, int unitX, int unitY,
                int width, int height);
    ~AtlasRegion();
    AtlasRegion(const AtlasRegion&) = delete;
    AtlasRegion& operator=(const AtlasRegion&) = delete;

    // The page texture; stays valid (destroyed at worst) while the region is held.
    const std::shared_ptr<Texture>& Page() const { return _texture; }
    // The picture's texels on level 0 of the page, (0, 0) the page's bottom-left corner.
    Rect Bounds() const;
    // How the padding next to the picture reads: Clamp repeats the edge texels one texel out, so a
    // quad of exactly the picture samples as a texture of its own with clamped edges would; Clear
    // leaves it transparent, for pictures drawn with a margin around them (glyphs).
    enum class Edge { Clamp, Clear };
    // Fills the picture (width * height * 4 bytes, bottom row first) and its padding: the colour of
    // the nearest edge texel, at alpha 0 beyond the clamped ring. False once released or for a wrong
    // byte count.
    bool Write(std::span<const uint8_t> rgba, Edge edge = Edge::Clamp);
    void Release();

private:
    std::shared_ptr<TextureAtlas::Page> _page;
    std::shared_ptr<Texture> _texture;
    TextureAtlas* _atlas;
    int _unitX;
    int _unitY;
    int _width;
    int _height;
};

}  // namespace tilewick::platform
