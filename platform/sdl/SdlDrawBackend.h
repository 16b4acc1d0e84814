#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/DrawBackend.h"
#include "platform/Image.h"
#include "platform/LayerPlan.h"
#include "platform/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Point;

namespace tilewick::platform {

class SdlTextureUpload;

// Draws draw lists with SDL_RenderGeometry, consecutive quads of one SDL texture in one call.
// Textures are uploaded on first use (linear filtering, alpha blending) and freed with the texture;
// what is written into an atlas page later is copied before the page is next drawn (a page's copy
// is made once at the page's whole size, so writing more never makes it again; see Prepare for a
// page whose writing is done). All levels of a
// page are one SDL texture, so quads of a page batch whatever their level, and an untextured quad
// amid them is drawn from the page's white block. Any other texture has one SDL texture per level.
// Draws into the given target texture, or the window when null. The quads at the start of a list that
// stood still since the frame before are kept in a layer, a target texture of the screen's size (as
// LayerPlan decides): the frame is cleared and the pixels they reach copied from it without blending
// (a draw call per rectangle of their PixelReach); a renderer without render targets draws every quad
// every frame.
class SdlDrawBackend : public DrawBackend {
public:
    // What the last Draw cost.
    struct Stats {
        int DrawCalls = 0;
        // Draw calls whose texture differs from the one before (the first call not counted).
        int TextureSwitches = 0;
        int TextureCreations = 0;
        // Pixels the draw calls covered (the clear not counted, the layer's copy counted), in screens of
        // the list's size.
        double ScreensFilled = 0;
        // Quads shown by copying the layer rather than drawn this frame into the target.
        int QuadsFromLayer = 0;
    };

    SdlDrawBackend(SDL_Renderer* renderer, SDL_Texture* target);
    ~SdlDrawBackend() override;

    void SetTarget(SDL_Texture* target) { _target = target; }
    void Draw(const DrawList& list) override;
    // The renderer's largest texture holding a page with its smaller levels beside it.
    int LargestPageSide() const override;
    // Pages only (other textures are left for the frame that draws them). A page's first copy made
    // here is taken for settled: it holds the rows written so far, rounded up, and is made again at
    // the page's whole size only if writing goes past them.
    bool Prepare(const Texture& texture, bool make) override;
    // The pixels of the target (or window) as last drawn.
    Image ReadPixels(int width, int height);
    const Stats& LastStats() const { return _stats; }
    // Makes the layer for frames of this size, unless it is there already (making a screen-sized
    // target costs several milliseconds on a software GL), and rehearses `shown` with it. Once called,
    // a frame that finds no layer of its size draws every quad rather than make one.
    void PrepareFrames(int width, int height, const DrawList* shown, bool screenShownAtPresent) override;
    // The layer's pixels are lost (the renderer's targets were reset): it is made and drawn anew.
    void ForgetLayer();
    // Whether frames may be drawn from the layer (they may by default where the renderer has render
    // targets); off, every quad is drawn and the layer is left as it is.
    void UseLayers(bool on) { _useLayers = on && _layers; }

private:
    SdlTextureUpload* UploadOf(const Texture& texture);
    // The texture's copy on this renderer; null when it has none yet.
    SdlTextureUpload* ExistingUpload(const Texture& texture) const;
    // settled: the page's writing is done, so a new copy holds only the rows written so far.
    SdlTextureUpload* PageUploadOf(const Texture& page, bool settled);
    static Texture::Region SampledTexels(const DrawQuad& q);
    void MakeSampledLevels(const DrawList& list);
    // The SDL texture of one level of a texture that is not a page, made on first use.
    SDL_Texture* Level(const Texture& texture, int level);
    SDL_Texture* NewTexture(int width, int height);
    void Copy(SDL_Texture* to, SDL_Point origin, const Texture& texture, int level, Texture::Region region);
    void Flush(SDL_Texture* texture);
    void Clear(Color color);
    // The list's quads from `begin` up to `end`, into the current target.
    void DrawQuads(const DrawList& list, size_t begin, size_t end);
    // The layer at the list's size, made when there is none (and then `redraw` set); null when the
    // renderer cannot make one.
    SDL_Texture* LayerOf(const DrawList& list, bool& redraw);
    // Makes the layer at that size; false when the renderer cannot.
    bool MakeLayer(int width, int height);
    // Draws the list into the layer, at once, for the plan to adopt, and (`copyOut`) a pixel of the
    // layer onto the target.
    void Rehearse(const DrawList& list, bool copyOut);
    // The pixel format of what is drawn into (a texture's, or the window's).
    uint32_t TargetFormat() const;
    void CopyLayer(SDL_Texture* layer, const DrawList& list, const PixelReach& reach);

    SDL_Renderer* _renderer;
    SDL_Texture* _target;
    // Expires when the backend goes, so uploads outliving it do not touch a destroyed renderer.
    std::shared_ptr<char> _alive;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    struct MadeLevels {
        const Texture* Page;
        Texture::Region Texels;
    };
    std::vector<MadeLevels> _madeLevels;  // this frame's
    Stats _stats;
    double _filled = 0.0;  // pixels, this frame's
    SDL_Texture* _lastDrawn = nullptr;
    const bool _layers;  // the renderer has render targets
    bool _useLayers = _layers;
    // The layer is made only by PrepareFrames, never while drawing.
    bool _layerMadeAhead = false;
    LayerPlan _plan;
    SDL_Texture* _layer = nullptr;
    int _layerWidth = 0;
    int _layerHeight = 0;
};

}  // namespace tilewick::platform
