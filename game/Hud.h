#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/MoveResult.h"
#include "game/CardFade.h"
#include "game/HudTree.h"
#include "game/Layout.h"
#include "game/PopupMotion.h"
#include "game/ScorePulse.h"
#include "game/ScoreRoll.h"
#include "game/Stats.h"
#include "game/UpdateState.h"
#include "platform/Font.h"
#include "platform/Rect.h"
#include "platform/SceneObject.h"
#include "platform/UiLabel.h"
#include "platform/UiNode.h"

namespace tilewick {

class Art;

// The heads-up display drawn over the board in the interface layer: the brand row (title, new-game and
// sound buttons, frame counter), the header (best score, combo readout with its three pips, score), the
// update pill with the version under it, the move popup over the board and the game-over card over a
// dimming layer. It is rebuilt from scratch by every Apply; until the first Apply there are no nodes:
// SetScore keeps its score, every other call changes nothing and the three flags read false. It takes
// no touches itself: the controller hit-tests the five published rectangles (screen pixels of the
// layout they were built for).
// Numbers shown "grouped" use the locale's digit grouping of the installed platform services (threes
// with "," when none are installed). Main thread only.
class Hud {
public:
    // The game-over card accepts "Play again" once it has been up for more than this many seconds.
    static constexpr float GameOverReadyTime = CardFade::ReadyTime;
    // Layer order of the interface layer: over every world sprite.
    static constexpr int32_t LayerOrder = 100;

    // Creates the object "Hud" under parent with the interface layer on it; builds nothing yet. The
    // version label's name is the installed services' version name (empty when none are installed).
    explicit Hud(platform::SceneObject& parent);
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    // Keeps the layout (copied) and builds the whole tree anew from sprites of art (built for layout;
    // the controller rebuilds it right before every Apply), discarding the previous one: afterwards the
    // popup, the update pill, the frame counter and the game-over layer are hidden, the pips are
    // disabled and the best, combo and statistics labels are empty. The score label shows the score to
    // show; a running score roll or pulse carries on.
    void Apply(const Layout& layout, Art& art);

    // With roll, the shown score rolls up to score over the next ticks and the score pulses; without,
    // score shows at once and any roll ends.
    void SetScore(int32_t score, bool roll);
    void SetBest(int32_t best);
    // movesLeft: the moves the combo survives without a clear (0 without a combo, else 3, 2 or 1).
    void SetCombo(int32_t combo, int32_t movesLeft);
    void SetSound(bool on);
    void ToggleFps();
    // False before the first Apply.
    bool FpsShown() const;
    void SetFps(std::string text);
    // progress: the download's progress 0..1; version: the version name of the release on offer.
    void SetUpdate(UpdateState state, float progress, std::string_view version);
    // False before the first Apply.
    bool UpdateShown() const;
    // Starts the popup for a move that cleared lines; moves that clear nothing are ignored.
    void ShowMove(const core::MoveResult& move);
    // lines: the lines of the game just ended; of stats only Best and Games are shown.
    void ShowGameOver(int32_t score, int32_t lines, const Stats& stats, bool isNewBest);
    void HideGameOver();
    // False before the first Apply.
    bool GameOverShown() const;
    // The card is up and has been for more than GameOverReadyTime.
    bool GameOverReady() const;
    // dt in seconds (the controller caps it at 0.05); advances every animation. Last in the frame step.
    void Tick(float dt);
    // The score rolls or pulses, the popup shows, or the game-over card is fading in.
    bool Animating() const;

    // Touch rectangles in screen pixels ((X, Y) the bottom-left corner); zero before the first Apply.
    const platform::Rect& NewGameRect() const { return _tree.NewGameRect; }
    const platform::Rect& PlayAgainRect() const { return _tree.PlayAgainRect; }
    const platform::Rect& SoundRect() const { return _tree.SoundRect; }
    const platform::Rect& BrandRect() const { return _tree.BrandRect; }
    const platform::Rect& UpdateRect() const { return _tree.UpdateRect; }

    // The interface layer's root node "Hud" (the tool lists the tree from here).
    platform::UiNode& Root() const { return *_canvas; }
    // Replaces the version name shown under the pill from the next Apply on (the tool's --version-name).
    void SetVersionName(std::string versionName) { _versionName = std::move(versionName); }

private:
    friend class HudTest;

    void DrawPopup();
    // Replaces the alpha of a label's colour, keeping r, g and b.
    static void SetAlpha(platform::UiLabel& label, float alpha);
    // value with its digits grouped by the locale.
    static std::string Grouped(int64_t value);

    // Where the texts the HUD can come to show are drawn ahead of use.
    platform::Scene* _scene;
    platform::UiNode* _canvas = nullptr;
    const platform::Font* _font = nullptr;
    Layout _layout;
    HudTree _tree;
    ScoreRoll _roll;
    ScorePulse _pulse;
    PopupMotion _popup;
    CardFade _cardFade;
    std::string _versionName;
};

}  // namespace tilewick
