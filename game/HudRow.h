#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/Color.h"
#include "platform/Sprite.h"
#include "platform/UiImage.h"
#include "platform/UiLabel.h"
#include "platform/UiNode.h"
#include "platform/Vec2.h"

namespace tilewick {

// One node of the HUD as its building tables list it: name, kind, look, placement, and where the HUD
// keeps a handle to it. A row starts from Node, Label, Image or Panel and is refined by the modifiers;
// HudBuilder makes the rows' nodes in table order. Sizes and positions are screen pixels already.
struct HudRow {
    enum class Kind { Node, Label, Image };
    enum class Placement {
        None,
        At,       // anchored at the parent's bottom-left corner; the node's centre at the position
        Local,    // anchored at the parent's centre; the node's centre that far from it
        Stretch,  // filling the parent less the inset on every side
    };
    using Handle = std::variant<std::monostate, platform::UiNode**, platform::UiLabel**, platform::UiImage**>;

    // A plain node.
    static HudRow Node(std::string name);
    // A one-line label of size dp (before rounding; never under 8 pixels), empty unless it Says text.
    static HudRow Label(std::string name, float sizeDp, platform::Color color, platform::TextAlign align,
                        bool bold);
    // An image of that sprite (none: a plain rectangle), drawn simple.
    static HudRow Image(std::string name, std::shared_ptr<platform::Sprite> sprite, platform::Color color);
    // An image of the sprite set's interface panel of that corner radius, drawn sliced. The panel is
    // fetched when the row is made, so panels are drawn in table order.
    static HudRow Panel(std::string name, int32_t radiusPx, platform::Color color);

    HudRow&& Says(std::string text) &&;
    HudRow&& At(platform::Vec2 center, platform::Vec2 size) &&;
    HudRow&& Local(platform::Vec2 offset, platform::Vec2 size) &&;
    HudRow&& Stretched(float inset) &&;
    // Under the node whose handle is parent, as it is when the row is made (an earlier row's node);
    // without it the row goes under the builder's root.
    HudRow&& Under(platform::UiNode* const& parent) &&;
    // A drop shadow straight down by distance pixels.
    HudRow&& Shadow(float distance) &&;
    // The node (and its subtree) is hidden.
    HudRow&& Hidden() &&;
    // The image is not drawn.
    HudRow&& Disabled() &&;
    // Where to keep the made node.
    HudRow&& Into(Handle handle) &&;

    std::string Name;
    Kind What = Kind::Node;
    platform::UiNode* const* Parent = nullptr;
    Handle Keep;
    // Labels.
    float SizeDp = 0;
    platform::Color Color;
    platform::TextAlign Align = platform::TextAlign::Center;
    bool Bold = false;
    std::string Text;
    std::optional<float> ShadowDistance;
    // Images.
    std::shared_ptr<platform::Sprite> Sprite;
    std::optional<int32_t> PanelRadiusPx;
    platform::UiImageType Type = platform::UiImageType::Simple;
    bool Enabled = true;
    // Placement.
    Placement How = Placement::None;
    platform::Vec2 Position;
    platform::Vec2 Size;
    float Inset = 0;
    bool Active = true;
};

}  // namespace tilewick
