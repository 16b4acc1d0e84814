#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Color.h"
#include "platform/DrawList.h"
#include "platform/Vec2.h"

namespace tilewick::platform {

// What the frame on screen shows, kept so that a frame whose draw list would show exactly the same is
// neither drawn nor presented. Textures are told apart by their ids (never reused), so a texture freed
// and another made at the same address still counts as a change; which object made a quad does not
// matter. Main thread only.
class PresentedFrame {
public:
    // Whether `list` would draw what is on screen (false when nothing is kept).
    bool Shows(const DrawList& list) const;
    // `list` has just been presented.
    void Keep(const DrawList& list);
    // The screen's content is gone (exposed, resized, a lost renderer): the next frame is drawn.
    void Forget() { _kept = false; }

private:
    struct Quad {
        uint64_t TextureId = 0;  // 0: no texture
        int MipLevel = 0;
        std::array<Vec2, 4> Positions{};
        std::array<Vec2, 4> Uvs{};
        Color Tint;

        friend bool operator==(const Quad&, const Quad&) = default;
    };
    static Quad From(const DrawQuad& q);

    bool _kept = false;
    int _width = 0;
    int _height = 0;
    Color _clearColor;
    std::vector<Quad> _quads;
};

}  // namespace tilewick::platform
