#pragma once

#include <array>
#include <vector>

#include "platform/Affine2.h"
#include "platform/Color.h"
#include "platform/Rect.h"
#include "platform/Texture.h"
#include "platform/Vec2.h"

namespace tilewick::platform {

// One textured, tinted quad of a frame. Corners go bottom-left, bottom-right, top-right, top-left of
// the source rectangle (after a rotation they may face any way).
struct DrawQuad {
    // Null draws the tint alone (an untextured rectangle). Valid for the frame the list was built in.
    const platform::Texture* Texture = nullptr;
    int MipLevel = 0;
    std::array<Vec2, 4> Positions{};  // screen pixels, origin bottom-left, y up
    std::array<Vec2, 4> Uvs{};        // 0..1 across the texture, v = 0 at its bottom row
    Color Tint;                       // straight alpha; group alpha is already multiplied in
    const void* Source = nullptr;     // the renderer, image or label that made it (tests, debugging)

    // The pixels it covers (its corners go round it).
    double Area() const;
};

// A frame's draw list: the world's sprites by sorting order, then the interface layer in tree order.
// Backends draw it front to back in list order with ordinary alpha blending over the clear colour.
class DrawList {
public:
    int Width = 0;  // target size in pixels
    int Height = 0;
    Color ClearColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<DrawQuad> Quads;

    // Empties the list for a new frame, keeping its capacity.
    void Reset(int width, int height, Color clearColor);
    // The rectangle local (in the space of toScreen) textured with uv (0..1, v up).
    void AddQuad(const platform::Texture* texture, int mipLevel, const Affine2& toScreen, Rect local, Rect uv,
                 Color tint, const void* source);
};

}  // namespace tilewick::platform
