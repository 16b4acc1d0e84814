#pragma once

namespace tilewick::platform {

// A backend's copy of a texture (for example the GPU textures of its mip levels). Owned by the
// Texture; destroyed with it or when the texture is destroyed. A backend that finds an upload of
// another backend replaces it.
class TextureUpload {
public:
    virtual ~TextureUpload() = default;
};

}  // namespace tilewick::platform
