#include "platform/sdl/SdlTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Utf8.h"

namespace tilewick::platform {

namespace {

constexpr SDL_Color White{255, 255, 255, 255};
constexpr char32_t ByteOrderMark = 0xFEFF;
constexpr char32_t SwappedByteOrderMark = 0xFFFE;

// Transparent texels drawn around each glyph's ink.
constexpr int GlyphMargin = 1;

// 1/64 pixels to the whole pixel at or left of it.
int FloorPixels(int sixtyFourths) {
    return (sixtyFourths & -64) / 64;
}

// The alpha of a w x h box of an ARGB8888 surface whose top-left texel is (x, y), as white RGBA rows
// bottom first: the ink is white everywhere so that filtering never darkens it.
std::vector<uint8_t> WhiteInk(SDL_Surface* argb, int x, int y, int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    SDL_LockSurface(argb);
    for (int row = 0; row < h; ++row) {
        const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          (y + row) * argb->pitch) +
                          x;
        uint8_t* out = &rgba[static_cast<size_t>(h - 1 - row) * static_cast<size_t>(w) * 4];
        for (int col = 0; col < w; ++col) out[col * 4 + 3] = static_cast<uint8_t>(src[col] >> 24);
    }
    SDL_UnlockSurface(argb);
    return rgba;
}

// A surface in ARGB8888, converted when SDL2_ttf gave another format; null on failure. Frees the
// original when it converts.
SDL_Surface* AsArgb(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return argb;
}

// Trims the margin of a glyph quad that reaches past the line: the line drawn as one picture has no
// pixels there. One texel is one pixel.
void ClipToLine(GlyphQuad& q, const TextLine& line) {
    const float pw = static_cast<float>(q.Page->Width());
    const float ph = static_cast<float>(q.Page->Height());
    const float left = std::max(0.0f, -q.Local.X);
    const float bottom = std::max(0.0f, -q.Local.Y);
    const float right = std::max(0.0f, q.Local.X + q.Local.Width - static_cast<float>(line.Width));
    const float top = std::max(0.0f, q.Local.Y + q.Local.Height - static_cast<float>(line.Height));
    q.Local = {q.Local.X + left, q.Local.Y + bottom, q.Local.Width - left - right,
               q.Local.Height - bottom - top};
    q.Uv = {q.Uv.X + left / pw, q.Uv.Y + bottom / ph, q.Uv.Width - (left + right) / pw,
            q.Uv.Height - (bottom + top) / ph};
}

}  // namespace

SdlTextRasterizer::SdlTextRasterizer(TextureAtlas& atlas) : _atlas(atlas) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL2_ttf: ") + TTF_GetError());
}

SdlTextRasterizer::~SdlTextRasterizer() {
    // Lines still holding a set keep its atlas places, but its font closes here.
    for (auto& [key, set] : _sets)
        if (auto held = set.lock()) held->Font = nullptr;
    for (auto& [key, font] : _fonts)
        if (font) TTF_CloseFont(font);
    TTF_Quit();
}

TTF_Font* SdlTextRasterizer::Open(const Font& font, bool bold, int sizePx) {
    Key key{&font, bold, sizePx};
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    std::span<const uint8_t> data = font.Data(bold);
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, sizePx) : nullptr;
    if (f) TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
    _fonts.emplace(key, f);  // a failure is remembered too, so it is not retried every frame
    return f;
}

std::shared_ptr<SdlTextRasterizer::GlyphSet> SdlTextRasterizer::SetFor(const Font& font, bool bold,
                                                                       int sizePx) {
    Key key{&font, bold, sizePx};
    auto it = _sets.find(key);
    if (it != _sets.end()) {
        if (auto set = it->second.lock()) return set;
    }
    TTF_Font* f = Open(font, bold, sizePx);
    if (!f) return nullptr;
    auto set = std::make_shared<GlyphSet>(font.Data(bold), sizePx);
    set->Font = f;
    set->Ascent = TTF_FontAscent(f);
    set->LineHeight = TTF_FontHeight(f);
    // Sets no line holds any more have given their atlas places back.
    std::erase_if(_sets, [](const auto& entry) { return entry.second.expired(); });
    _sets[key] = set;
    return set;
}

const SdlTextRasterizer::Glyph& SdlTextRasterizer::GlyphOf(GlyphSet& set, char32_t codePoint) {
    auto it = set.Glyphs.find(codePoint);
    if (it != set.Glyphs.end()) return it->second;
    Glyph g;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(set.Font, codePoint, &minX, &maxX, &minY, &maxY, &advance) == 0) {
        g.MinX = minX;
        g.MaxY = maxY;
        g.Width = maxX - minX;
        g.Height = maxY - minY;
        g.Advance = advance;
    }
    if (g.Width > 0 && g.Height > 0) {
        // The glyph alone, as SDL2_ttf draws a one-glyph line: the pen at x = 0 unless ink reaches
        // left of it, the baseline at the ascent unless ink rises above it.
        SDL_Surface* s = AsArgb(TTF_RenderGlyph32_Blended(set.Font, codePoint, White));
        const int x = std::max(0, -g.MinX) + g.MinX;
        const int y = std::max(0, g.MaxY - set.Ascent) + set.Ascent - g.MaxY;
        if (s && x + g.Width <= s->w && y + g.Height <= s->h) {
            g.Ink = _atlas.Allocate(g.Width, g.Height);
            if (g.Ink) g.Ink->Write(WhiteInk(s, x, y, g.Width, g.Height), AtlasRegion::Edge::Clear);
        }
        if (s) SDL_FreeSurface(s);
    }
    return set.Glyphs.emplace(codePoint, std::move(g)).first->second;
}

void SdlTextRasterizer::Layout(const Font& font, bool bold, int sizePx, std::string_view utf8,
                               TextLine& line) {
    line.Glyphs.clear();
    std::shared_ptr<GlyphSet> set = utf8.empty() || sizePx < 1 ? nullptr : SetFor(font, bold, sizePx);
    if (!set || !set->Font) {
        line.Clear();
        return;
    }
    // Ink in whole pixels, y down from the top of the font's line, as SDL2_ttf measures; the pen in
    // 1/64 pixels.
    int pen = 0;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = set->LineHeight;
    char32_t previous = 0;
    for (Utf8Decoder text(utf8); !text.Done();) {
        const char32_t c = text.Next();
        if (c == ByteOrderMark || c == SwappedByteOrderMark) continue;
        if (previous) pen += set->Kerning.Between(previous, c);
        const Glyph& g = GlyphOf(*set, c);
        const int x = FloorPixels(pen) + g.MinX;
        const int y = set->Ascent - g.MaxY;
        if (g.Ink) {
            // The ink with a transparent texel around it: a line placed between pixels fades out
            // into the pixels next to its ink as the line drawn as one picture does.
            const Texture& page = *g.Ink->Page();
            const Rect b = g.Ink->Bounds();
            const float pw = static_cast<float>(page.Width());
            const float ph = static_cast<float>(page.Height());
            const float m = static_cast<float>(GlyphMargin);
            // Local rectangles are fixed below, once the line's extent is known.
            line.Glyphs.push_back(
                {&page,
                 Rect{static_cast<float>(x) - m, static_cast<float>(y) - m,
                      static_cast<float>(g.Width) + 2 * m, static_cast<float>(g.Height) + 2 * m},
                 Rect{(b.X - m) / pw, (b.Y - m) / ph, (b.Width + 2 * m) / pw, (b.Height + 2 * m) / ph}});
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + g.Width);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y + g.Height);
        pen += g.Advance * 64;
        previous = c;
    }
    maxX = std::max(maxX, FloorPixels(pen));
    line.Width = maxX - minX;
    line.Height = maxY - minY;
    if (line.Width <= 0) {
        line.Clear();
        return;
    }
    for (GlyphQuad& q : line.Glyphs) {
        const float top = q.Local.Y - static_cast<float>(minY);
        q.Local.X -= static_cast<float>(minX);
        q.Local.Y = static_cast<float>(line.Height) - top - q.Local.Height;
        ClipToLine(q, line);
    }
    line.Glyphset = std::move(set);
}

std::shared_ptr<Texture> SdlTextRasterizer::Render(const Font& font, bool bold, int sizePx,
                                                   std::string_view utf8) {
    if (utf8.empty() || sizePx < 1) return nullptr;
    TTF_Font* f = Open(font, bold, sizePx);
    if (!f) return nullptr;
    std::string text(utf8);
    SDL_Surface* s = AsArgb(TTF_RenderUTF8_Blended(f, text.c_str(), White));
    std::shared_ptr<Texture> result;
    if (s && s->w > 0 && s->h > 0) result = Texture::Create(s->w, s->h, WhiteInk(s, 0, 0, s->w, s->h), false);
    if (s) SDL_FreeSurface(s);
    return result;
}

bool SdlTextRasterizer::HasGlyph(const Font& font, bool bold, char32_t codePoint) {
    TTF_Font* f = Open(font, bold, 16);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(codePoint)) != 0;
}

}  // namespace tilewick::platform
