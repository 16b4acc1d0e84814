#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/HudRow.h"
#include "game/Layout.h"
#include "platform/Font.h"
#include "platform/UiNode.h"

namespace tilewick {

class Art;

// Makes the HUD's nodes from table rows: each under its parent (the root unless the row says
// otherwise), anchored at the parent's bottom-left corner with its pivot at its centre before the row
// places it, labels in the interface font at their size in dp of the layout. Keeps references: art,
// font, layout and root must outlive it. Main thread only.
class HudBuilder {
public:
    static constexpr int32_t MinFontPx = 8;
    static constexpr platform::Color ShadowColor{0.0f, 0.0f, 0.0f, 0.55f};

    HudBuilder(const Layout& layout, Art& art, const platform::Font& font, platform::UiNode& root)
        : _layout(layout), _art(art), _font(font), _root(root) {}

    // Makes the rows' nodes in order and fills the handles they name.
    void Make(std::initializer_list<HudRow> rows);

private:
    platform::UiNode& Make(const HudRow& row);
    platform::UiNode& NewLabel(const HudRow& row, platform::UiNode& parent);
    platform::UiNode& NewImage(const HudRow& row, platform::UiNode& parent);
    static void Place(const HudRow& row, platform::UiNode& node);

    const Layout& _layout;
    Art& _art;
    const platform::Font& _font;
    platform::UiNode& _root;
};

}  // namespace tilewick
