#include "platform/Texture.h"

#include <algorithm>

namespace tilewick::platform {

namespace {
uint64_t nextTextureId = 1;
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::span<const uint8_t> rgba, bool mipmaps) {
    if (width < 1 || height < 1) return nullptr;
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return nullptr;
    std::shared_ptr<Texture> t(new Texture());
    t->_id = nextTextureId++;
    t->_levels.push_back({width, height, std::vector<uint8_t>(rgba.begin(), rgba.end())});
    if (mipmaps) {
        while (t->_levels.back().Width > 1 || t->_levels.back().Height > 1) {
            Level next = Halve(t->_levels.back());
            t->_levels.push_back(std::move(next));
        }
    }
    return t;
}

// Each target pixel averages the 2 x 2 block above it (a trailing odd row or column is dropped; a side
// of 1 is repeated). Colours are averaged weighted by alpha so that transparent texels do not darken
// the edges; a fully transparent block keeps the plain average of its colours.
Texture::Level Texture::Halve(const Level& src) {
    Level dst;
    dst.Width = std::max(1, src.Width / 2);
    dst.Height = std::max(1, src.Height / 2);
    dst.Rgba.resize(static_cast<size_t>(dst.Width) * static_cast<size_t>(dst.Height) * 4);
    for (int y = 0; y < dst.Height; ++y) {
        int y0 = std::min(2 * y, src.Height - 1);
        int y1 = std::min(2 * y + 1, src.Height - 1);
        for (int x = 0; x < dst.Width; ++x) {
            int x0 = std::min(2 * x, src.Width - 1);
            int x1 = std::min(2 * x + 1, src.Width - 1);
            const uint8_t* p[4] = {
                &src.Rgba[(static_cast<size_t>(y0) * src.Width + x0) * 4],
                &src.Rgba[(static_cast<size_t>(y0) * src.Width + x1) * 4],
                &src.Rgba[(static_cast<size_t>(y1) * src.Width + x0) * 4],
                &src.Rgba[(static_cast<size_t>(y1) * src.Width + x1) * 4],
            };
            uint32_t alphaSum = 0;
            for (const uint8_t* q : p) alphaSum += q[3];
            uint8_t* out = &dst.Rgba[(static_cast<size_t>(y) * dst.Width + x) * 4];
            for (int c = 0; c < 3; ++c) {
                uint32_t v = 0;
                if (alphaSum > 0) {
                    uint32_t weighted = 0;
                    for (const uint8_t* q : p) weighted += static_cast<uint32_t>(q[c]) * q[3];
                    v = (weighted + alphaSum / 2) / alphaSum;
                } else {
                    uint32_t plain = 0;
                    for (const uint8_t* q : p) plain += q[c];
                    v = (plain + 2) / 4;
                }
                out[c] = static_cast<uint8_t>(std::min<uint32_t>(v, 255));
            }
            out[3] = static_cast<uint8_t>((alphaSum + 2) / 4);
        }
    }
    return dst;
}

int Texture::LevelWidth(int level) const {
    if (level < 0 || level >= MipCount()) return 0;
    return _levels[static_cast<size_t>(level)].Width;
}

int Texture::LevelHeight(int level) const {
    if (level < 0 || level >= MipCount()) return 0;
    return _levels[static_cast<size_t>(level)].Height;
}

std::span<const uint8_t> Texture::Pixels(int level) const {
    if (level < 0 || level >= MipCount()) return {};
    return _levels[static_cast<size_t>(level)].Rgba;
}

void Texture::Destroy() {
    _destroyed = true;
    _levels.clear();
    _levels.shrink_to_fit();
    _upload.reset();
}

void Texture::SetUpload(std::unique_ptr<TextureUpload> upload) {
    if (_destroyed) return;
    _upload = std::move(upload);
}

int Texture::LevelFor(float texelsPerPixel) const {
    int level = 0;
    // A little slack so that a draw at exactly half or a quarter of the size, computed in floats,
    // still takes the level of that size.
    float ratio = texelsPerPixel * (1.0f + 1e-4f);
    while (ratio >= 2.0f && level + 1 < MipCount()) {
        ratio *= 0.5f;
        ++level;
    }
    return level;
}

}  // namespace tilewick::platform
