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
    t->_levels.push_back({width, height, {rgba.begin(), rgba.end()}});
    if (mipmaps) {
        while (t->_levels.back().Width > 1 || t->_levels.back().Height > 1) {
            Level next = Halve(t->_levels.back());
            t->_levels.push_back(std::move(next));
        }
    }
    return t;
}

std::shared_ptr<Texture> Texture::CreatePage(int width, int height, int levels) {
    if (width < 1 || height < 1) return nullptr;
    std::shared_ptr<Texture> t(new Texture());
    t->_id = nextTextureId++;
    t->_page = true;
    int w = width;
    int h = height;
    for (int i = 0; i < std::max(1, levels); ++i) {
        Level level{w, h, {}};
        level.Rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        t->_levels.push_back(std::move(level));
        if (w == 1 && h == 1) break;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    t->_changed.resize(t->_levels.size());
    t->_written.resize(t->_levels.size());
    return t;
}

Texture::Level Texture::Halve(const Level& src) {
    Level dst;
    dst.Width = std::max(1, src.Width / 2);
    dst.Height = std::max(1, src.Height / 2);
    dst.Rgba.resize(static_cast<size_t>(dst.Width) * static_cast<size_t>(dst.Height) * 4);
    HalveInto(src, dst, 0, 0, dst.Width, dst.Height);
    return dst;
}

// Each target pixel averages the 2 x 2 block above it (a trailing odd row or column is dropped; a side
// of 1 is repeated). Colours are averaged weighted by alpha so that transparent texels do not darken
// the edges; a fully transparent block keeps the plain average of its colours.
void Texture::HalveInto(const Level& src, Level& dst, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        int sy0 = std::min(2 * y, src.Height - 1);
        int sy1 = std::min(2 * y + 1, src.Height - 1);
        for (int x = x0; x < x1; ++x) {
            int sx0 = std::min(2 * x, src.Width - 1);
            int sx1 = std::min(2 * x + 1, src.Width - 1);
            const uint8_t* p[4] = {
                &src.Rgba[(static_cast<size_t>(sy0) * src.Width + sx0) * 4],
                &src.Rgba[(static_cast<size_t>(sy0) * src.Width + sx1) * 4],
                &src.Rgba[(static_cast<size_t>(sy1) * src.Width + sx0) * 4],
                &src.Rgba[(static_cast<size_t>(sy1) * src.Width + sx1) * 4],
            };
            uint32_t alphaSum = 0;
            for (const uint8_t* q : p) alphaSum += q[3];
            uint8_t* out = &dst.Rgba[(static_cast<size_t>(y) * dst.Width + x) * 4];
            // Four equal alphas (inside a picture, or its clear surround) weigh the colours equally:
            // the plain average, which the weighted one below would also give.
            if (p[0][3] == p[1][3] && p[0][3] == p[2][3] && p[0][3] == p[3][3]) {
                for (int c = 0; c < 3; ++c)
                    out[c] = static_cast<uint8_t>((p[0][c] + p[1][c] + p[2][c] + p[3][c] + 2) / 4);
                out[3] = p[0][3];
                continue;
            }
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
}

bool Texture::Write(int x, int y, int width, int height, std::span<const uint8_t> rgba) {
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return false;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    return Fill(x, y, width, height, [&](int row, std::span<uint8_t> texels) {
        std::copy_n(&rgba[static_cast<size_t>(row) * rowBytes], rowBytes, texels.begin());
    });
}

bool Texture::Fill(int x, int y, int width, int height, const RowFill& fill) {
    if (!_page || _destroyed || width < 1 || height < 1) return false;
    Level& base = _levels.front();
    if (x < 0 || y < 0 || x + width > base.Width || y + height > base.Height) return false;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int row = 0; row < height; ++row)
        fill(row, {&base.Rgba[(static_cast<size_t>(y + row) * base.Width + x) * 4], rowBytes});
    const Region region{x, y, x + width, y + height};
    MarkChanged(0, region);
    if (_levels.size() > 1) Extend(_stale, region);
    return true;
}

void Texture::MakeLevels(Region region) {
    if (_stale.Empty() || region.Empty()) return;
    // On whole texels of the smallest level, each level's texels come from texels of the level below
    // that this region covers.
    region = OnLevelGrid(region);
    const bool coversStale =
        region.X0 <= _stale.X0 && region.Y0 <= _stale.Y0 && region.X1 >= _stale.X1 && region.Y1 >= _stale.Y1;
    // Outside the stale texels the levels are made already.
    const Region stale = OnLevelGrid(_stale);
    region = {std::max(region.X0, stale.X0), std::max(region.Y0, stale.Y0), std::min(region.X1, stale.X1),
              std::min(region.Y1, stale.Y1)};
    if (region.Empty()) return;
    if (coversStale) _stale = {};
    for (size_t level = 1; level < _levels.size(); ++level) {
        // The texels of this level that read any texel of the region in the level below.
        region = {region.X0 / 2, region.Y0 / 2, std::min((region.X1 + 1) / 2, _levels[level].Width),
                  std::min((region.Y1 + 1) / 2, _levels[level].Height)};
        HalveInto(_levels[level - 1], _levels[level], region.X0, region.Y0, region.X1, region.Y1);
        MarkChanged(level, region);
    }
}

Texture::Region Texture::OnLevelGrid(Region region) const {
    const int grid = 1 << (_levels.size() - 1);
    const Level& base = _levels.front();
    return {std::max(0, region.X0 / grid * grid), std::max(0, region.Y0 / grid * grid),
            std::min(base.Width, (region.X1 + grid - 1) / grid * grid),
            std::min(base.Height, (region.Y1 + grid - 1) / grid * grid)};
}

void Texture::MarkChanged(size_t level, Region region) {
    Extend(_changed[level], region);
    Extend(_written[level], region);
}

void Texture::Extend(Region& r, Region by) {
    if (r.Empty()) {
        r = by;
        return;
    }
    r = {std::min(r.X0, by.X0), std::min(r.Y0, by.Y0), std::max(r.X1, by.X1), std::max(r.Y1, by.Y1)};
}

Texture::Region Texture::Written(int level) const {
    if (level < 0 || level >= MipCount()) return {};
    if (!_page) return {0, 0, LevelWidth(level), LevelHeight(level)};
    return _written[static_cast<size_t>(level)];
}

Texture::Region Texture::Changed(int level) const {
    if (level < 0 || static_cast<size_t>(level) >= _changed.size()) return {};
    return _changed[static_cast<size_t>(level)];
}

void Texture::TakeChanges() {
    std::fill(_changed.begin(), _changed.end(), Region{});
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
    _changed.clear();
    _written.clear();
    _stale = {};
    _upload.reset();
}

void Texture::SetUpload(std::unique_ptr<TextureUpload> upload) {
    if (_destroyed) return;
    _upload = std::move(upload);
    // A new upload copies the whole texture.
    TakeChanges();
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
