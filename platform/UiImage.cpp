/*
 * Turns an image node into quads, choosing plain, stretched or nine-slice drawing.
 */
#include "platform/UiImage.h"

#include "platform/DrawList.h"
#include "platform/SpriteGeometry.h"

namespace tilewick::platform {

void UiImage::Draw(UiDrawContext& context, const Affine2& toScreen, Rect layout, float alpha) {
    if (!_enabled) return;
    // Alphas multiply: 0.5 under an inherited 0.5 draws at 0.25.
    platform::Color tint = _color.WithAlpha(_color.A * alpha);
    if (tint.A <= 0.0f) return;
    if (!_sprite) {
        context.List.AddQuad(nullptr, 0, toScreen, layout, {0.0f, 0.0f, 1.0f, 1.0f}, tint, this);
        return;
    }
    // Tested after the null case, which draws a plain rectangle instead.
    if (_sprite->Destroyed()) return;
    // Border scale: reference 100 over a sprite's 50 pixels per unit gives 2.
    if (_type == UiImageType::Sliced)
        SpriteGeometry::AddSliced(context.List, *_sprite, toScreen, layout,
                                  context.ReferencePixelsPerUnit / _sprite->PixelsPerUnit(), tint, this);
    else
        SpriteGeometry::AddSimple(context.List, *_sprite, toScreen, layout, tint, this);
}

}  // namespace tilewick::platform
