#pragma once

#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "platform/TextRasterizer.h"
#include "platform/TextureAtlas.h"
#include "platform/sdl/ShaperKerning.h"

typedef struct _TTF_Font TTF_Font;

namespace tilewick::platform {

// SDL2_ttf over the embedded faces: blended (anti-aliased) glyphs, one open font per face and size,
// kept until the rasterizer goes. Each face and size in use has a glyph set: the glyphs drawn so far,
// each drawn once into the shared atlas on first use and kept while a line shows the set. Lines are
// laid out as SDL2_ttf lays them out (hinted advances, the shaper's kerning in 1/64 pixels, each glyph
// at the whole pixel left of its pen position), so
// a line of quads covers the same pixels as the line drawn as one picture. Needs no window.
class SdlTextRasterizer : public TextRasterizer {
public:
    // throws std::runtime_error when SDL2_ttf cannot start; glyphs go into the given atlas
    explicit SdlTextRasterizer(TextureAtlas& atlas);
    ~SdlTextRasterizer() override;
    SdlTextRasterizer(const SdlTextRasterizer&) = delete;
    SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

    void Layout(const Font& font, bool bold, int sizePx, std::string_view utf8, TextLine& line) override;
    std::shared_ptr<Texture> Render(const Font& font, bool bold, int sizePx, std::string_view utf8) override;
    bool HasGlyph(const Font& font, bool bold, char32_t codePoint) override;

private:
    using Key = std::tuple<const Font*, bool, int>;
    struct Glyph {
        std::shared_ptr<AtlasRegion> Ink;  // null for a glyph without ink (a space)
        int MinX = 0;                      // ink box from the pen position, x right
        int MaxY = 0;                      // top of the ink above the baseline
        int Width = 0;
        int Height = 0;
        int Advance = 0;
    };
    struct GlyphSet {
        GlyphSet(std::span<const uint8_t> face, int sizePx) : Kerning(face, sizePx) {}
        TTF_Font* Font = nullptr;
        ShaperKerning Kerning;
        int Ascent = 0;
        int LineHeight = 0;
        std::unordered_map<char32_t, Glyph> Glyphs;
    };

    TTF_Font* Open(const Font& font, bool bold, int sizePx);
    std::shared_ptr<GlyphSet> SetFor(const Font& font, bool bold, int sizePx);
    const Glyph& GlyphOf(GlyphSet& set, char32_t codePoint);

    TextureAtlas& _atlas;
    std::map<Key, TTF_Font*> _fonts;
    std::map<Key, std::weak_ptr<GlyphSet>> _sets;
};

}  // namespace tilewick::platform
