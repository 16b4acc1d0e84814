#pragma once

#include <memory>

#include "platform/Color.h"
#include "platform/Sprite.h"
#include "platform/UiNode.h"

namespace tilewick::platform {

enum class UiImageType {
    Simple,  // the sprite stretched over the rectangle
    Sliced,  // nine-slice over the rectangle, borders at the canvas's reference density
};

// A node showing a sprite tinted by a colour, or with no sprite a plain rectangle of the colour.
// Disabled, it hides just itself (not its children). A destroyed sprite draws nothing.
class UiImage : public UiNode {
public:
    const char* Kind() const override { return "image"; }

    const std::shared_ptr<platform::Sprite>& Sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<platform::Sprite> sprite) { _sprite = std::move(sprite); }
    platform::Color Color() const { return _color; }
    void SetColor(platform::Color color) { _color = color; }
    UiImageType Type() const { return _type; }
    void SetType(UiImageType type) { _type = type; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

protected:
    friend class UiNode;
    UiImage() = default;
    void Draw(UiDrawContext& context, const Affine2& toScreen, Rect layout, float alpha) override;

private:
    std::shared_ptr<platform::Sprite> _sprite;
    platform::Color _color;
    UiImageType _type = UiImageType::Simple;
    bool _enabled = true;
};

}  // namespace tilewick::platform
