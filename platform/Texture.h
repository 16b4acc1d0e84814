#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/TextureUpload.h"

namespace tilewick::platform {

// An 8-bit RGBA texture made at run time, with a mip chain of its own: box-filtered halvings (in
// premultiplied alpha) down to 1 x 1, made once at creation, because the SDL renderer has none.
// Pixel rows are stored bottom row first, each row left to right. Sampling is linear, clamped to the
// edge. Main thread only. Held by shared pointer; Destroy() releases the pixels and the backend's copy
// at once, after which every sprite showing the texture draws nothing.
class Texture {
public:
    // rgba holds width * height * 4 bytes, bottom row first. Returns null when a size is below 1 or
    // the byte count does not match.
    static std::shared_ptr<Texture> Create(int width, int height, std::span<const uint8_t> rgba,
                                           bool mipmaps = true);

    int Width() const { return LevelWidth(0); }
    int Height() const { return LevelHeight(0); }
    // 1 without mipmaps; otherwise down to a 1 x 1 level. 0 once destroyed.
    int MipCount() const { return static_cast<int>(_levels.size()); }
    int LevelWidth(int level) const;
    int LevelHeight(int level) const;
    // The pixels of one level, bottom row first; empty for a level that does not exist.
    std::span<const uint8_t> Pixels(int level = 0) const;

    void Destroy();
    bool Destroyed() const { return _destroyed; }
    // Unique per texture for the whole process; never reused.
    uint64_t Id() const { return _id; }

    // The backend's copy; null until a backend draws the texture, and after Destroy().
    TextureUpload* Upload() const { return _upload.get(); }
    void SetUpload(std::unique_ptr<TextureUpload> upload);

    // The level to draw from when texelsPerPixel texels fall on one screen pixel: the smallest level
    // that is still at least as large as the drawn size.
    int LevelFor(float texelsPerPixel) const;

private:
    struct Level {
        int Width = 0;
        int Height = 0;
        std::vector<uint8_t> Rgba;
    };

    Texture() = default;
    static Level Halve(const Level& src);

    std::vector<Level> _levels;
    std::unique_ptr<TextureUpload> _upload;
    uint64_t _id = 0;
    bool _destroyed = false;
};

}  // namespace tilewick::platform
