#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "game/Layout.h"
#include "platform/Font.h"
#include "platform/Rect.h"
#include "platform/Sprite.h"
#include "platform/UiImage.h"
#include "platform/UiLabel.h"
#include "platform/UiNode.h"

namespace tilewick {

class Art;
class HudBuilder;

// One built HUD: the tree under "Content" made from the building tables, the handles of the nodes the
// HUD changes afterwards (non-owning: the tree owns its nodes; all null before the first build) and the
// touch rectangles, in screen pixels of the layout it was built for.
struct HudTree {
    platform::UiNode* Content = nullptr;
    platform::UiLabel* Fps = nullptr;
    platform::UiImage* SoundIcon = nullptr;
    std::shared_ptr<platform::Sprite> SoundOnSprite;
    std::shared_ptr<platform::Sprite> SoundOffSprite;
    platform::UiLabel* Best = nullptr;
    platform::UiLabel* Combo = nullptr;
    std::array<platform::UiImage*, 3> Pips{};
    platform::UiLabel* Score = nullptr;
    platform::UiNode* UpdatePill = nullptr;
    platform::UiLabel* UpdateText = nullptr;
    platform::UiNode* Popup = nullptr;
    platform::UiLabel* Praise = nullptr;
    platform::UiLabel* Points = nullptr;
    platform::UiLabel* ComboLine = nullptr;
    platform::UiNode* GameOver = nullptr;
    platform::UiNode* Card = nullptr;
    platform::UiLabel* OverNewBest = nullptr;
    platform::UiLabel* OverScore = nullptr;
    platform::UiLabel* OverBest = nullptr;
    platform::UiLabel* OverLines = nullptr;
    platform::UiLabel* OverGames = nullptr;

    platform::Rect NewGameRect;
    platform::Rect PlayAgainRect;
    platform::Rect SoundRect;
    platform::Rect BrandRect;
    platform::Rect UpdateRect;

    // Builds "Content" under canvas, stretched over it, and in it the header, the update pill with the
    // version label, the popup and the game-over layer, in this order (their drawing order). The popup,
    // the pill, the frame counter and the game-over layer start hidden, the pips disabled. scoreText:
    // the score label's first text; versionName: the version shown under the pill. art must have been
    // built for layout.
    static HudTree Build(platform::UiNode& canvas, const Layout& layout, Art& art, const platform::Font& font,
                         std::string scoreText, std::string_view versionName);

private:
    void BuildHeader(HudBuilder& make, const Layout& l, Art& art, std::string scoreText);
    void BuildUpdatePill(HudBuilder& make, const Layout& l, std::string_view versionName);
    void BuildPopup(HudBuilder& make, const Layout& l);
    void BuildGameOver(HudBuilder& make, const Layout& l);
};

}  // namespace tilewick
