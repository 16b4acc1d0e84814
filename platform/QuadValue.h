#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "platform/Color.h"
#include "platform/DrawList.h"
#include "platform/Texture.h"
#include "platform/Vec2.h"

namespace tilewick::platform {

// What a quad of a draw list shows, kept beyond the frame it was built in: textures are told apart by
// their ids (never reused), so a texture freed and another made at the same address still counts as a
// change; which object made the quad does not matter.
struct QuadValue {
    uint64_t TextureId = 0;  // 0: no texture
    int MipLevel = 0;
    std::array<Vec2, 4> Positions{};
    std::array<Vec2, 4> Uvs{};
    Color Tint;

    static QuadValue Of(const DrawQuad& q) {
        return {q.Texture ? q.Texture->Id() : 0, q.MipLevel, q.Positions, q.Uvs, q.Tint};
    }
    friend bool operator==(const QuadValue&, const QuadValue&) = default;

    // Whether `list`'s quads are `values`, one for one.
    static bool SameQuads(const DrawList& list, std::span<const QuadValue> values) {
        return list.Quads.size() == values.size() &&
               std::equal(list.Quads.begin(), list.Quads.end(), values.begin(),
                          [](const DrawQuad& q, const QuadValue& v) { return Of(q) == v; });
    }
};

}  // namespace tilewick::platform
