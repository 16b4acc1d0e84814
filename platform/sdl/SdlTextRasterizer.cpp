#include "platform/sdl/SdlTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tilewick::platform {

SdlTextRasterizer::SdlTextRasterizer() {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL2_ttf: ") + TTF_GetError());
}

SdlTextRasterizer::~SdlTextRasterizer() {
    for (auto& [key, font] : _fonts) TTF_CloseFont(font);
    TTF_Quit();
}

TTF_Font* SdlTextRasterizer::Open(const Font& font, bool bold, int sizePx) {
    auto key = std::make_tuple(&font, bold, sizePx);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    std::span<const uint8_t> data = font.Data(bold);
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, sizePx) : nullptr;
    if (f) TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
    _fonts.emplace(key, f);  // a failure is remembered too, so it is not retried every frame
    return f;
}

std::shared_ptr<Texture> SdlTextRasterizer::Render(const Font& font, bool bold, int sizePx,
                                                   std::string_view utf8) {
    if (utf8.empty() || sizePx < 1) return nullptr;
    TTF_Font* f = Open(font, bold, sizePx);
    if (!f) return nullptr;
    std::string text(utf8);
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    std::shared_ptr<Texture> result;
    if (argb && argb->w > 0 && argb->h > 0) {
        int w = argb->w;
        int h = argb->h;
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        SDL_LockSurface(argb);
        for (int y = 0; y < h; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            // Our rows go bottom first; the ink is white everywhere so filtering never darkens it.
            uint8_t* out = &rgba[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4];
            for (int x = 0; x < w; ++x) {
                out[x * 4 + 0] = 255;
                out[x * 4 + 1] = 255;
                out[x * 4 + 2] = 255;
                out[x * 4 + 3] = static_cast<uint8_t>(row[x] >> 24);
            }
        }
        SDL_UnlockSurface(argb);
        // Interface text is never drawn below half its size, so a label needs no mip chain; building
        // one would double the cost of every text change (the score re-renders each frame it rolls).
        result = Texture::Create(w, h, rgba, /*mipmaps=*/false);
    }
    if (argb && argb != s) SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
    return result;
}

bool SdlTextRasterizer::HasGlyph(const Font& font, bool bold, char32_t codePoint) {
    TTF_Font* f = Open(font, bold, 16);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(codePoint)) != 0;
}

}  // namespace tilewick::platform
