#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/TextureUpload.h"
#include "platform/Vec2.h"
#include "platform/ZeroedAllocator.h"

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
    // An atlas page: width x height transparent texels and `levels` levels (1 to the full chain),
    // filled later region by region with Write. Its levels share one backend texture, so draws from
    // any level of the page batch together; whoever packs it keeps neighbours far enough apart.
    // Null for a size below 1.
    static std::shared_ptr<Texture> CreatePage(int width, int height, int levels);

    int Width() const { return LevelWidth(0); }
    int Height() const { return LevelHeight(0); }
    // 1 without mipmaps; otherwise down to a 1 x 1 level. 0 once destroyed.
    int MipCount() const { return static_cast<int>(_levels.size()); }
    int LevelWidth(int level) const;
    int LevelHeight(int level) const;
    // The pixels of one level, bottom row first; empty for a level that does not exist.
    std::span<const uint8_t> Pixels(int level = 0) const;

    // Pages only: replaces the level-0 texels of the rectangle whose bottom-left texel is (x, y)
    // (rgba: width * height * 4 bytes, bottom row first). False, and nothing changed, for a texture
    // that is not a page or a rectangle not inside it.
    bool Write(int x, int y, int width, int height, std::span<const uint8_t> rgba);
    // As Write, with the rectangle's rows filled in place: fill(row, texels) is given the row'th row
    // from the bottom, width * 4 bytes, to fill completely.
    using RowFill = std::function<void(int row, std::span<uint8_t> texels)>;
    bool Fill(int x, int y, int width, int height, const RowFill& fill);
    bool IsPage() const { return _page; }

    // Texels of one level written since the backend last took them: [X0, X1) x [Y0, Y1), in that
    // level's texels; empty when nothing changed.
    struct Region {
        int X0 = 0;
        int Y0 = 0;
        int X1 = 0;
        int Y1 = 0;
        bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
    };
    Region Changed(int level) const;
    // Pages: every texel of the level ever written (a new copy needs no more); other textures: the
    // whole level.
    Region Written(int level) const;
    // The backend has copied every change.
    void TakeChanges();

    // Pages: the levels above 0 are made again from what was written only when asked, so writing
    // costs nothing more until a smaller level is drawn. A backend makes those of the pictures it
    // draws smaller before drawing them; the app makes all of them after each frame it presents.
    // Stale while some are out of date.
    bool LevelsStale() const { return !_stale.Empty(); }
    void MakeLevels() { MakeLevels(_stale); }
    // Makes the smaller levels of just the stale level-0 texels in region (grown out to whole texels
    // of the smallest level), leaving the rest as it is.
    void MakeLevels(Region region);

    // A level-0 texel that is opaque white at every level, if the texture has one: untextured quads
    // can be drawn from it without leaving the texture.
    const Vec2* WhiteTexel() const { return _hasWhite ? &_white : nullptr; }
    void SetWhiteTexel(Vec2 centre) {
        _white = centre;
        _hasWhite = true;
    }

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
        // A page's transparent texels cost nothing until written (see ZeroedAllocator).
        std::vector<uint8_t, ZeroedAllocator<uint8_t>> Rgba;
    };

    Texture() = default;
    static Level Halve(const Level& src);
    // Makes the texels [x0, x1) x [y0, y1) of dst (the halving of src) again.
    static void HalveInto(const Level& src, Level& dst, int x0, int y0, int x1, int y1);
    // Level-0 texels grown out to whole texels of the smallest level, within the texture.
    Region OnLevelGrid(Region region) const;
    void MarkChanged(size_t level, Region region);
    static void Extend(Region& r, Region by);

    std::vector<Level> _levels;
    std::vector<Region> _changed;  // per level, pages only
    std::vector<Region> _written;  // per level, pages only
    Region _stale;                 // level-0 texels whose levels above are not made yet
    Vec2 _white;
    bool _hasWhite = false;
    bool _page = false;
    std::unique_ptr<TextureUpload> _upload;
    uint64_t _id = 0;
    bool _destroyed = false;
};

}  // namespace tilewick::platform
