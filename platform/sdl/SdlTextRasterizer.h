#pragma once

#include <map>
#include <tuple>

#include "platform/TextRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace tilewick::platform {

// SDL2_ttf over the embedded faces: blended (anti-aliased) rendering, one open font per face and
// size, kept until the rasterizer goes. Needs no window.
class SdlTextRasterizer : public TextRasterizer {
public:
    SdlTextRasterizer();  // throws std::runtime_error when SDL2_ttf cannot start
    ~SdlTextRasterizer() override;
    SdlTextRasterizer(const SdlTextRasterizer&) = delete;
    SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

    std::shared_ptr<Texture> Render(const Font& font, bool bold, int sizePx, std::string_view utf8) override;
    bool HasGlyph(const Font& font, bool bold, char32_t codePoint) override;

private:
    TTF_Font* Open(const Font& font, bool bold, int sizePx);

    std::map<std::tuple<const Font*, bool, int>, TTF_Font*> _fonts;
};

}  // namespace tilewick::platform
