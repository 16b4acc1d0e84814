#pragma once

#include <memory>
#include <vector>

#include "platform/DrawBackend.h"
#include "platform/Image.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace tilewick::platform {

class Texture;

// Draws draw lists with SDL_RenderGeometry, consecutive quads of one texture level in one call.
// Textures are uploaded on first use, one SDL texture per mip level (linear filtering, alpha
// blending), and freed with the texture. Draws into the given target texture, or the window when null.
class SdlDrawBackend : public DrawBackend {
public:
    SdlDrawBackend(SDL_Renderer* renderer, SDL_Texture* target);
    ~SdlDrawBackend() override;

    void SetTarget(SDL_Texture* target) { _target = target; }
    void Draw(const DrawList& list) override;
    // The pixels of the target (or window) as last drawn.
    Image ReadPixels(int width, int height);

private:
    SDL_Texture* Level(const Texture& texture, int level);
    void Flush(SDL_Texture* texture);

    SDL_Renderer* _renderer;
    SDL_Texture* _target;
    // Expires when the backend goes, so uploads outliving it do not touch a destroyed renderer.
    std::shared_ptr<char> _alive;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace tilewick::platform
