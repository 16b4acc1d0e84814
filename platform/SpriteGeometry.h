#pragma once

#include "platform/Affine2.h"
#include "platform/Color.h"
#include "platform/DrawList.h"
#include "platform/Rect.h"
#include "platform/Sprite.h"

namespace tilewick::platform {

// Turns a sprite into quads of a draw list; shared by world sprite renderers and interface images.
namespace SpriteGeometry {

// The whole sprite stretched over local (in the space of toScreen).
void AddSimple(DrawList& list, const Sprite& sprite, const Affine2& toScreen, Rect local, Color tint,
               const void* source);

// Nine-slice: the corners keep their size (border texels x unitsPerTexel local units), the edges
// stretch along one axis, the centre along both. When the rectangle is smaller than two borders, the
// borders shrink in proportion. A sprite without borders is drawn as AddSimple.
void AddSliced(DrawList& list, const Sprite& sprite, const Affine2& toScreen, Rect local, float unitsPerTexel,
               Color tint, const void* source);

// The local rectangle of a sprite of the given size (units) around its pivot at the origin.
Rect AroundPivot(const Sprite& sprite, Vec2 size);

}  // namespace SpriteGeometry

}  // namespace tilewick::platform
