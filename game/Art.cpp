#include "game/Art.h"

#include <algorithm>

#include "game/Pixmap.h"
#include "game/SpriteRaster.h"

namespace tilewick {

namespace {
constexpr platform::Color OpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

Art::~Art() {
    Release();
}

void Art::Build(int32_t blockPx, int32_t radiusPx) {
    Release();
    for (size_t i = 0; i < _blocks.size(); ++i)
        _blocks[i] =
            Own(SpriteRaster::DrawBlock(blockPx, radiusPx, Palette::Blocks[i]), WorldPixelsPerUnit, 0.0f);
    _white = Own(SpriteRaster::DrawRounded(blockPx, radiusPx, OpaqueWhite), WorldPixelsPerUnit, 0.0f);
}

Art::SpritePtr Art::WorldPanel(int32_t radiusPx) {
    return Panel(_worldPanels, radiusPx, WorldPixelsPerUnit);
}

Art::SpritePtr Art::UiPanel(int32_t radiusPx) {
    return Panel(_uiPanels, radiusPx, UiPixelsPerUnit);
}

Art::SpritePtr Art::SpeakerIcon(int32_t sizePx, bool on) {
    return Own(SpriteRaster::DrawSpeakerIcon(sizePx, on), UiPixelsPerUnit, 0.0f);
}

void Art::Release() {
    for (const Owned& owned : _owned) {
        if (const auto* region = std::get_if<std::shared_ptr<platform::AtlasRegion>>(&owned)) {
            (*region)->Release();
        } else if (const auto* texture = std::get_if<std::shared_ptr<platform::Texture>>(&owned)) {
            if (!(*texture)->Destroyed()) (*texture)->Destroy();
        } else {
            // A sprite whose texture went first already reads as destroyed; marking it is harmless.
            std::get<SpritePtr>(owned)->Destroy();
        }
    }
    _owned.clear();
    _worldPanels.clear();
    _uiPanels.clear();
}

Art::SpritePtr Art::Panel(std::map<int32_t, SpritePtr>& cache, int32_t radiusPx, float pixelsPerUnit) {
    radiusPx = std::max(radiusPx, 0);  // a negative radius is a caller's slip; draw the sharp panel
    if (const auto it = cache.find(radiusPx); it != cache.end()) return it->second;
    SpritePtr sprite = Own(SpriteRaster::DrawPanel(radiusPx), pixelsPerUnit,
                           static_cast<float>(SpriteRaster::PanelBorder(radiusPx)));
    cache.emplace(radiusPx, sprite);
    return sprite;
}

Art::SpritePtr Art::Own(const Pixmap& pixels, float pixelsPerUnit, float border) {
    const platform::SpriteBorder borders{border, border, border, border};
    if (auto region = _atlas ? _atlas->Allocate(pixels.Side(), pixels.Side()) : nullptr;
        region && region->Write(pixels.Bytes())) {
        SpritePtr sprite =
            platform::Sprite::Create(region->Page(), region->Bounds(), {0.5f, 0.5f}, pixelsPerUnit, borders);
        _owned.emplace_back(std::move(region));
        if (sprite) _owned.emplace_back(sprite);
        return sprite;
    }
    auto texture = platform::Texture::Create(pixels.Side(), pixels.Side(), pixels.Bytes(), true);
    if (!texture) return nullptr;  // only an empty picture; the layout never asks for one
    SpritePtr sprite = platform::Sprite::Create(texture, pixelsPerUnit, borders);
    _owned.emplace_back(texture);
    if (sprite) _owned.emplace_back(sprite);
    return sprite;
}

}  // namespace tilewick
