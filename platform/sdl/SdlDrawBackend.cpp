#include "platform/sdl/SdlDrawBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Texture.h"

namespace tilewick::platform {

namespace {

// One SDL texture per mip level, made on first use by this backend's renderer.
class SdlTextureUpload : public TextureUpload {
public:
    SdlTextureUpload(std::weak_ptr<char> owner, int levels)
        : Owner(std::move(owner)), Levels(levels, nullptr) {}
    ~SdlTextureUpload() override {
        if (Owner.expired()) return;  // the renderer, and with it every texture, is already gone
        for (SDL_Texture* t : Levels)
            if (t) SDL_DestroyTexture(t);
    }

    std::weak_ptr<char> Owner;
    std::vector<SDL_Texture*> Levels;
};

Uint8 ToByte(float c) {
    float clamped = std::clamp(c, 0.0f, 1.0f);
    return static_cast<Uint8>(std::lrint(clamped * 255.0f));
}

}  // namespace

SdlDrawBackend::SdlDrawBackend(SDL_Renderer* renderer, SDL_Texture* target)
    : _renderer(renderer), _target(target), _alive(std::make_shared<char>(0)) {}

SdlDrawBackend::~SdlDrawBackend() = default;

SDL_Texture* SdlDrawBackend::Level(const Texture& texture, int level) {
    auto* upload = dynamic_cast<SdlTextureUpload*>(texture.Upload());
    if (!upload || upload->Owner.lock() != _alive) {
        auto fresh = std::make_unique<SdlTextureUpload>(_alive, texture.MipCount());
        upload = fresh.get();
        // Uploads are a cache of the texture, not part of its value.
        const_cast<Texture&>(texture).SetUpload(std::move(fresh));
    }
    if (level < 0 || level >= static_cast<int>(upload->Levels.size())) return nullptr;
    SDL_Texture*& slot = upload->Levels[static_cast<size_t>(level)];
    if (slot) return slot;
    int w = texture.LevelWidth(level);
    int h = texture.LevelHeight(level);
    std::span<const uint8_t> src = texture.Pixels(level);
    SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    // SDL wants the top row first; ours is bottom first.
    std::vector<uint8_t> flipped(src.size());
    size_t rowBytes = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::copy_n(&src[static_cast<size_t>(h - 1 - y) * rowBytes], rowBytes,
                    &flipped[static_cast<size_t>(y) * rowBytes]);
    SDL_UpdateTexture(t, nullptr, flipped.data(), static_cast<int>(rowBytes));
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    slot = t;
    return t;
}

void SdlDrawBackend::Flush(SDL_Texture* texture) {
    if (_vertices.empty()) return;
    SDL_RenderGeometry(_renderer, texture, _vertices.data(), static_cast<int>(_vertices.size()),
                       _indices.data(), static_cast<int>(_indices.size()));
    _vertices.clear();
    _indices.clear();
}

void SdlDrawBackend::Draw(const DrawList& list) {
    SDL_SetRenderTarget(_renderer, _target);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    Color c = list.ClearColor;
    SDL_SetRenderDrawColor(_renderer, ToByte(c.R), ToByte(c.G), ToByte(c.B), ToByte(c.A));
    SDL_RenderClear(_renderer);

    float height = static_cast<float>(list.Height);
    const Texture* batchTexture = nullptr;
    int batchLevel = -1;
    SDL_Texture* batchSdl = nullptr;
    bool first = true;
    for (const DrawQuad& q : list.Quads) {
        if (q.Texture && (q.Texture->Destroyed() || q.Texture->MipCount() == 0)) continue;
        if (first || q.Texture != batchTexture || q.MipLevel != batchLevel) {
            Flush(batchSdl);
            batchTexture = q.Texture;
            batchLevel = q.MipLevel;
            batchSdl = q.Texture ? Level(*q.Texture, q.MipLevel) : nullptr;
            first = false;
        }
        if (q.Texture && !batchSdl) continue;
        SDL_Color color{ToByte(q.Tint.R), ToByte(q.Tint.G), ToByte(q.Tint.B), ToByte(q.Tint.A)};
        int base = static_cast<int>(_vertices.size());
        for (int i = 0; i < 4; ++i) {
            SDL_Vertex v;
            v.position = SDL_FPoint{q.Positions[static_cast<size_t>(i)].X,
                                    height - q.Positions[static_cast<size_t>(i)].Y};
            v.color = color;
            v.tex_coord = SDL_FPoint{q.Uvs[static_cast<size_t>(i)].X, 1.0f - q.Uvs[static_cast<size_t>(i)].Y};
            _vertices.push_back(v);
        }
        for (int k : {0, 1, 2, 0, 2, 3}) _indices.push_back(base + k);
    }
    Flush(batchSdl);
}

Image SdlDrawBackend::ReadPixels(int width, int height) {
    if (width < 1 || height < 1) return {};
    SDL_SetRenderTarget(_renderer, _target);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    SDL_Rect all{0, 0, width, height};
    if (SDL_RenderReadPixels(_renderer, &all, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) return {};
    return Image(width, height, std::move(rgba));
}

}  // namespace tilewick::platform
