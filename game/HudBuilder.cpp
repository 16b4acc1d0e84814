#include "game/HudBuilder.h"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "game/Art.h"

namespace tilewick {
namespace {

template <class T = platform::UiNode>
T& NewRect(const std::string& name, platform::UiNode& parent) {
    T& node = parent.CreateChild<T>(name);
    node.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    node.SetPivot({0.5f, 0.5f});
    return node;
}

}  // namespace

void HudBuilder::Make(std::initializer_list<HudRow> rows) {
    for (const HudRow& row : rows) {
        platform::UiNode& node = Make(row);
        std::visit(
            [&node](auto handle) {
                if constexpr (!std::is_same_v<decltype(handle), std::monostate>) {
                    using Node = std::remove_pointer_t<std::remove_pointer_t<decltype(handle)>>;
                    *handle = &dynamic_cast<Node&>(node);
                }
            },
            row.Keep);
    }
}

platform::UiNode& HudBuilder::Make(const HudRow& row) {
    platform::UiNode& parent = row.Parent ? **row.Parent : _root;
    platform::UiNode& node = row.What == HudRow::Kind::Label   ? NewLabel(row, parent)
                             : row.What == HudRow::Kind::Image ? NewImage(row, parent)
                                                               : NewRect(row.Name, parent);
    Place(row, node);
    if (!row.Active) node.SetActive(false);
    return node;
}

platform::UiNode& HudBuilder::NewLabel(const HudRow& row, platform::UiNode& parent) {
    auto& label = NewRect<platform::UiLabel>(row.Name, parent);
    label.SetFont(_font);
    label.SetFontSize(std::max(MinFontPx, _layout.RoundPx(row.SizeDp)));
    label.SetBold(row.Bold);
    label.SetColor(row.Color);
    label.SetAlignment(row.Align);
    if (!row.Text.empty()) label.SetText(row.Text);
    if (row.ShadowDistance) label.SetShadow(ShadowColor, {0.0f, -*row.ShadowDistance});
    return label;
}

platform::UiNode& HudBuilder::NewImage(const HudRow& row, platform::UiNode& parent) {
    auto& image = NewRect<platform::UiImage>(row.Name, parent);
    image.SetSprite(row.PanelRadiusPx ? _art.UiPanel(*row.PanelRadiusPx) : row.Sprite);
    image.SetColor(row.Color);
    image.SetType(row.Type);
    if (!row.Enabled) image.SetEnabled(false);
    return image;
}

void HudBuilder::Place(const HudRow& row, platform::UiNode& node) {
    switch (row.How) {
        case HudRow::Placement::At:
            node.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
            node.SetAnchoredPosition(row.Position);
            node.SetSizeDelta(row.Size);
            break;
        case HudRow::Placement::Local:
            node.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            node.SetAnchoredPosition(row.Position);
            node.SetSizeDelta(row.Size);
            break;
        case HudRow::Placement::Stretch:
            node.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
            node.SetOffsets({row.Inset, row.Inset}, {-row.Inset, -row.Inset});
            break;
        case HudRow::Placement::None:
            break;
    }
}

}  // namespace tilewick
