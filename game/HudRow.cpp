#include "game/HudRow.h"

#include <utility>

namespace tilewick {

HudRow HudRow::Node(std::string name) {
    HudRow row;
    row.Name = std::move(name);
    return row;
}

HudRow HudRow::Label(std::string name, float sizeDp, platform::Color color, platform::TextAlign align,
                     bool bold) {
    HudRow row = Node(std::move(name));
    row.What = Kind::Label;
    row.SizeDp = sizeDp;
    row.Color = color;
    row.Align = align;
    row.Bold = bold;
    return row;
}

HudRow HudRow::Image(std::string name, std::shared_ptr<platform::Sprite> sprite, platform::Color color) {
    HudRow row = Node(std::move(name));
    row.What = Kind::Image;
    row.Sprite = std::move(sprite);
    row.Color = color;
    return row;
}

HudRow HudRow::Panel(std::string name, int32_t radiusPx, platform::Color color) {
    HudRow row = Image(std::move(name), nullptr, color);
    row.PanelRadiusPx = radiusPx;
    row.Type = platform::UiImageType::Sliced;
    return row;
}

HudRow&& HudRow::Says(std::string text) && {
    Text = std::move(text);
    return std::move(*this);
}

HudRow&& HudRow::At(platform::Vec2 center, platform::Vec2 size) && {
    How = Placement::At;
    Position = center;
    Size = size;
    return std::move(*this);
}

HudRow&& HudRow::Local(platform::Vec2 offset, platform::Vec2 size) && {
    How = Placement::Local;
    Position = offset;
    Size = size;
    return std::move(*this);
}

HudRow&& HudRow::Stretched(float inset) && {
    How = Placement::Stretch;
    Inset = inset;
    return std::move(*this);
}

HudRow&& HudRow::Under(platform::UiNode* const& parent) && {
    Parent = &parent;
    return std::move(*this);
}

HudRow&& HudRow::Shadow(float distance) && {
    ShadowDistance = distance;
    return std::move(*this);
}

HudRow&& HudRow::Hidden() && {
    Active = false;
    return std::move(*this);
}

HudRow&& HudRow::Disabled() && {
    Enabled = false;
    return std::move(*this);
}

HudRow&& HudRow::Into(Handle handle) && {
    Keep = handle;
    return std::move(*this);
}

}  // namespace tilewick
