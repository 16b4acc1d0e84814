#include "platform/sdl/SdlDrawBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Texture.h"

namespace tilewick::platform {

// A texture's copy on this backend's renderer. Rows are kept as the texture keeps them, bottom row
// first, so texture coordinates need no flip and a changed rectangle is copied without reordering.
// A page has all its levels in one SDL texture: level 0 on the left, the smaller levels stacked
// bottom up in a column to its right.
// Any other texture has one SDL texture per level, made on first use.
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
    std::vector<SDL_Texture*> Levels;  // a page: one entry
    // A page: where each level starts in the shared texture, that texture's size, and the rows of
    // level 0 it has room for.
    std::vector<SDL_Point> Origins;
    int Width = 0;
    int Height = 0;
    int Rows = 0;
};

namespace {

Uint8 ToByte(float c) {
    float clamped = std::clamp(c, 0.0f, 1.0f);
    return static_cast<Uint8>(std::lrint(clamped * 255.0f));
}

}  // namespace

SdlDrawBackend::SdlDrawBackend(SDL_Renderer* renderer, SDL_Texture* target)
    : _renderer(renderer),
      _target(target),
      _alive(std::make_shared<char>(0)),
      _layers(SDL_RenderTargetSupported(renderer) == SDL_TRUE) {}

SdlDrawBackend::~SdlDrawBackend() {
    if (_layer) SDL_DestroyTexture(_layer);
}

int SdlDrawBackend::LargestPageSide() const {
    SDL_RendererInfo info{};
    // A renderer that does not say has no limit known here.
    if (SDL_GetRendererInfo(_renderer, &info) != 0 || info.max_texture_width <= 0 ||
        info.max_texture_height <= 0)
        return NoLimit;
    // Level 0 with the half-size level beside it (the smaller ones stack above that) across, level 0 up.
    return std::min(info.max_texture_width * 2 / 3, info.max_texture_height);
}

SDL_Texture* SdlDrawBackend::NewTexture(int width, int height) {
    SDL_Texture* t =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    ++_stats.TextureCreations;
    return t;
}

void SdlDrawBackend::Copy(SDL_Texture* to, SDL_Point origin, const Texture& texture, int level,
                          Texture::Region region) {
    const int w = texture.LevelWidth(level);
    std::span<const uint8_t> src = texture.Pixels(level);
    SDL_Rect rect{origin.x + region.X0, origin.y + region.Y0, region.X1 - region.X0, region.Y1 - region.Y0};
    const size_t first = (static_cast<size_t>(region.Y0) * static_cast<size_t>(w) + region.X0) * 4;
    SDL_UpdateTexture(to, &rect, &src[first], w * 4);
}

SdlTextureUpload* SdlDrawBackend::ExistingUpload(const Texture& texture) const {
    auto* upload = dynamic_cast<SdlTextureUpload*>(texture.Upload());
    return upload && upload->Owner.lock() == _alive ? upload : nullptr;
}

SdlTextureUpload* SdlDrawBackend::UploadOf(const Texture& texture) {
    if (texture.IsPage()) return PageUploadOf(texture, false);
    auto* upload = ExistingUpload(texture);
    if (upload) return upload;
    auto fresh = std::make_unique<SdlTextureUpload>(_alive, texture.MipCount());
    upload = fresh.get();
    // Uploads are a cache of the texture, not part of its value.
    const_cast<Texture&>(texture).SetUpload(std::move(fresh));
    return upload;
}

// Rows of level 0 a settled page's copy is rounded up to.
constexpr int SettledRowStep = 128;

SdlTextureUpload* SdlDrawBackend::PageUploadOf(const Texture& page, bool settled) {
    auto* upload = ExistingUpload(page);
    // The whole page at once: a copy holding only the rows written so far would have to be made
    // again, larger, in whichever frame first draws a picture packed above them. The first copy of a
    // page whose writing is done needs no more than its rows written so far.
    const int written = page.Written(0).Y1;
    const int rows = settled && !upload
                         ? std::min(page.Height(), std::max(1, (written + SettledRowStep - 1) /
                                                                   SettledRowStep * SettledRowStep))
                         : page.Height();
    if (upload && written <= upload->Rows) {
        // Bring the copy up to date with what was written since the last frame.
        for (int level = 0; level < page.MipCount(); ++level) {
            const Texture::Region changed = page.Changed(level);
            if (!changed.Empty())
                Copy(upload->Levels[0], upload->Origins[static_cast<size_t>(level)], page, level, changed);
        }
        const_cast<Texture&>(page).TakeChanges();
        return upload;
    }
    // A new copy; or, once writing has gone past the rows of a settled page's copy, its whole page.
    auto fresh = std::make_unique<SdlTextureUpload>(_alive, 1);
    upload = fresh.get();
    const int levels = page.MipCount();
    const int w = page.Width();
    upload->Rows = rows;
    upload->Origins.push_back({0, 0});
    int y = 0;
    for (int level = 1; level < levels; ++level) {
        upload->Origins.push_back({w, y});
        y += std::min(page.LevelHeight(level), (rows + (1 << level) - 1) >> level);
    }
    upload->Width = w + (levels > 1 ? page.LevelWidth(1) : 0);
    upload->Height = std::max(rows, y);
    upload->Levels[0] = NewTexture(upload->Width, upload->Height);
    // Only what was ever written: nothing samples the rest of a page.
    if (upload->Levels[0]) {
        for (int level = 0; level < levels; ++level) {
            const Texture::Region written = page.Written(level);
            if (!written.Empty())
                Copy(upload->Levels[0], upload->Origins[static_cast<size_t>(level)], page, level, written);
        }
    }
    const_cast<Texture&>(page).SetUpload(std::move(fresh));
    return upload;
}

bool SdlDrawBackend::Prepare(const Texture& texture, bool make) {
    if (!texture.IsPage() || texture.Destroyed()) return true;
    if (!make && !ExistingUpload(texture)) return false;
    PageUploadOf(texture, true);
    return true;
}

SDL_Texture* SdlDrawBackend::Level(const Texture& texture, int level) {
    SdlTextureUpload* upload = UploadOf(texture);
    if (level < 0 || level >= static_cast<int>(upload->Levels.size())) return nullptr;
    SDL_Texture*& slot = upload->Levels[static_cast<size_t>(level)];
    if (slot) return slot;
    const int w = texture.LevelWidth(level);
    const int h = texture.LevelHeight(level);
    slot = NewTexture(w, h);
    if (slot) Copy(slot, {0, 0}, texture, level, {0, 0, w, h});
    return slot;
}

void SdlDrawBackend::Flush(SDL_Texture* texture) {
    if (_vertices.empty()) return;
    if (_stats.DrawCalls > 0 && texture != _lastDrawn) ++_stats.TextureSwitches;
    _lastDrawn = texture;
    ++_stats.DrawCalls;
    SDL_RenderGeometry(_renderer, texture, _vertices.data(), static_cast<int>(_vertices.size()),
                       _indices.data(), static_cast<int>(_indices.size()));
    _vertices.clear();
    _indices.clear();
}

// The level-0 texels a quad's corners span on its texture, with room for linear filtering at the
// smallest level.
Texture::Region SdlDrawBackend::SampledTexels(const DrawQuad& q) {
    float u0 = q.Uvs[0].X, u1 = u0, v0 = q.Uvs[0].Y, v1 = v0;
    for (const Vec2& uv : q.Uvs) {
        u0 = std::min(u0, uv.X);
        u1 = std::max(u1, uv.X);
        v0 = std::min(v0, uv.Y);
        v1 = std::max(v1, uv.Y);
    }
    const float w = static_cast<float>(q.Texture->Width());
    const float h = static_cast<float>(q.Texture->Height());
    const int margin = 1 << (q.Texture->MipCount() - 1);
    return {static_cast<int>(std::floor(u0 * w)) - margin, static_cast<int>(std::floor(v0 * h)) - margin,
            static_cast<int>(std::ceil(u1 * w)) + margin, static_cast<int>(std::ceil(v1 * h)) + margin};
}

// Pictures of a page drawn from a smaller level need that level made first: just theirs, each once.
void SdlDrawBackend::MakeSampledLevels(const DrawList& list) {
    _madeLevels.clear();
    for (const DrawQuad& q : list.Quads) {
        if (!q.Texture || q.MipLevel == 0 || !q.Texture->LevelsStale()) continue;
        const Texture::Region r = SampledTexels(q);
        const bool made = std::any_of(_madeLevels.begin(), _madeLevels.end(), [&](const MadeLevels& m) {
            return m.Page == q.Texture && m.Texels.X0 <= r.X0 && m.Texels.Y0 <= r.Y0 && m.Texels.X1 >= r.X1 &&
                   m.Texels.Y1 >= r.Y1;
        });
        if (made) continue;
        const_cast<Texture*>(q.Texture)->MakeLevels(r);
        _madeLevels.push_back({q.Texture, r});
    }
}

void SdlDrawBackend::Draw(const DrawList& list) {
    _stats = {};
    _lastDrawn = nullptr;
    _filled = 0.0;
    MakeSampledLevels(list);
    LayerPlan::Step step = _useLayers ? _plan.Plan(list) : LayerPlan::Step{};
    SDL_Texture* layer = step.Layered > 0 ? LayerOf(list, step.Redraw) : nullptr;
    if (!layer) {
        if (step.Layered > 0) _plan.Forget();  // no layer could be made
        SDL_SetRenderTarget(_renderer, _target);
        Clear(list.ClearColor);
        DrawQuads(list, 0, list.Quads.size());
    } else {
        if (step.Redraw) {
            SDL_SetRenderTarget(_renderer, layer);
            Clear(list.ClearColor);
            DrawQuads(list, 0, step.Layered);
        }
        SDL_SetRenderTarget(_renderer, _target);
        Clear(list.ClearColor);
        CopyLayer(layer, list, step.Reach);
        DrawQuads(list, step.Layered, list.Quads.size());
        _stats.QuadsFromLayer = static_cast<int>(step.Layered);
    }
    if (list.Width > 0 && list.Height > 0)
        _stats.ScreensFilled = _filled / (static_cast<double>(list.Width) * list.Height);
}

void SdlDrawBackend::Clear(Color c) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, ToByte(c.R), ToByte(c.G), ToByte(c.B), ToByte(c.A));
    SDL_RenderClear(_renderer);
}

SDL_Texture* SdlDrawBackend::LayerOf(const DrawList& list, bool& redraw) {
    const bool fits = _layer && _layerWidth == list.Width && _layerHeight == list.Height;
    if (fits) return _layer;
    if (_layerMadeAhead) return nullptr;  // made in a frame nobody watches
    if (!MakeLayer(list.Width, list.Height)) return nullptr;
    ++_stats.TextureCreations;
    redraw = true;
    return _layer;
}

void SdlDrawBackend::PrepareFrames(int width, int height, const DrawList* shown, bool screenShownAtPresent) {
    _layerMadeAhead = true;
    if (!_useLayers || width <= 0 || height <= 0) return;
    if (_layer && _layerWidth == width && _layerHeight == height) return;
    if (!MakeLayer(width, height)) return;
    if (shown && shown->Width == width && shown->Height == height) Rehearse(*shown, screenShownAtPresent);
}

void SdlDrawBackend::Rehearse(const DrawList& list, bool copyOut) {
    // A driver builds what it draws a kind of quad into a kind of target with the first time it is
    // asked to: a software GL compiles code for it, milliseconds in all. The first frame drawn from
    // the layer would pay for drawing into it and copying it out; drawing the frame on screen into it
    // now, and a pixel of it onto the target, does instead. The layer then holds that frame, and the
    // next frame copies what of it still stands rather than draw it again (unless that is not the
    // frame the plan saw last: then it draws it as usual). The pixel on the target is drawn over, as
    // every frame clears it first; where the target shows what is drawn on it at once (a page's
    // canvas, when the step returns) nothing is drawn there.
    const Stats stats = _stats;
    const double filled = _filled;
    SDL_SetRenderTarget(_renderer, _layer);
    Clear(list.ClearColor);
    DrawQuads(list, 0, list.Quads.size());
    SDL_SetRenderTarget(_renderer, _target);
    if (copyOut) {
        const SDL_Rect pixel{0, 0, 1, 1};
        SDL_RenderCopy(_renderer, _layer, &pixel, &pixel);
    }
    SDL_RenderFlush(_renderer);
    _plan.Adopt(list);
    _stats = stats;
    _filled = filled;
    _lastDrawn = nullptr;
}

bool SdlDrawBackend::MakeLayer(int width, int height) {
    ForgetLayer();
    // The target's own format, so that blending into the layer rounds as blending into the target.
    _layer = SDL_CreateTexture(_renderer, TargetFormat(), SDL_TEXTUREACCESS_TARGET, width, height);
    if (!_layer) {
        // A renderer that cannot make one draws every quad from now on.
        _useLayers = false;
        return false;
    }
    // Copied pixel for pixel: what it holds replaces what is under it.
    SDL_SetTextureBlendMode(_layer, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(_layer, SDL_ScaleModeNearest);
    _layerWidth = width;
    _layerHeight = height;
    return true;
}

uint32_t SdlDrawBackend::TargetFormat() const {
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (_target) {
        SDL_QueryTexture(_target, &format, nullptr, nullptr, nullptr);
    } else if (SDL_Window* window = SDL_RenderGetWindow(_renderer)) {
        format = SDL_GetWindowPixelFormat(window);
    }
    return format == SDL_PIXELFORMAT_UNKNOWN ? static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888) : format;
}

void SdlDrawBackend::CopyLayer(SDL_Texture* layer, const DrawList& list, const PixelReach& reach) {
    for (const PixelRect& r : reach.Rects()) {
        // SDL's rows go down from the top, and so do the layer's.
        const SDL_Rect rect{r.X0, list.Height - r.Y1, r.Width(), r.Height()};
        if (_stats.DrawCalls > 0 && layer != _lastDrawn) ++_stats.TextureSwitches;
        _lastDrawn = layer;
        ++_stats.DrawCalls;
        SDL_RenderCopy(_renderer, layer, &rect, &rect);
        _filled += static_cast<double>(r.Pixels());
    }
}

void SdlDrawBackend::ForgetLayer() {
    _plan.Forget();
    if (_layer) SDL_DestroyTexture(_layer);
    _layer = nullptr;
}

void SdlDrawBackend::DrawQuads(const DrawList& list, size_t begin, size_t end) {
    float height = static_cast<float>(list.Height);
    const Texture* batchTexture = nullptr;
    int batchLevel = -1;
    SDL_Texture* batchSdl = nullptr;
    const SdlTextureUpload* batchPage = nullptr;
    bool first = true;
    for (size_t index = begin; index < end; ++index) {
        const DrawQuad& q = list.Quads[index];
        if (q.Texture && (q.Texture->Destroyed() || q.Texture->MipCount() == 0)) continue;
        // An untextured quad inside a run of a page is drawn from the page's white block.
        const bool fromWhite = !q.Texture && batchPage && batchTexture->WhiteTexel();
        const bool sameBatch =
            !first && (fromWhite || (q.Texture == batchTexture && (batchPage || q.MipLevel == batchLevel)));
        if (!sameBatch) {
            Flush(batchSdl);
            batchTexture = q.Texture;
            batchLevel = q.MipLevel;
            batchPage = q.Texture && q.Texture->IsPage() ? UploadOf(*q.Texture) : nullptr;
            if (batchPage) {
                batchSdl = batchPage->Levels[0];  // every level of a page is in its one SDL texture
            } else {
                batchSdl = q.Texture ? Level(*q.Texture, q.MipLevel) : nullptr;
            }
            first = false;
        }
        if (q.Texture && !batchSdl) continue;
        _filled += q.Area();
        SDL_Color color{ToByte(q.Tint.R), ToByte(q.Tint.G), ToByte(q.Tint.B), ToByte(q.Tint.A)};
        int base = static_cast<int>(_vertices.size());
        for (size_t i = 0; i < 4; ++i) {
            SDL_Vertex v;
            v.position = SDL_FPoint{q.Positions[i].X, height - q.Positions[i].Y};
            v.color = color;
            if (fromWhite) {
                const Vec2 white = *batchTexture->WhiteTexel();
                v.tex_coord = SDL_FPoint{white.X / static_cast<float>(batchPage->Width),
                                         white.Y / static_cast<float>(batchPage->Height)};
            } else if (batchPage) {
                const SDL_Point origin = batchPage->Origins[static_cast<size_t>(
                    std::clamp(q.MipLevel, 0, static_cast<int>(batchPage->Origins.size()) - 1))];
                const float lw = static_cast<float>(q.Texture->LevelWidth(q.MipLevel));
                const float lh = static_cast<float>(q.Texture->LevelHeight(q.MipLevel));
                v.tex_coord = SDL_FPoint{
                    (static_cast<float>(origin.x) + q.Uvs[i].X * lw) / static_cast<float>(batchPage->Width),
                    (static_cast<float>(origin.y) + q.Uvs[i].Y * lh) / static_cast<float>(batchPage->Height)};
            } else {
                v.tex_coord = SDL_FPoint{q.Uvs[i].X, q.Uvs[i].Y};
            }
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
