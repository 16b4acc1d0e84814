#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/MoveResult.h"
#include "game/Layout.h"
#include "game/Stats.h"
#include "game/UpdateState.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Rect.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/UiImage.h"
#include "platform/UiLabel.h"
#include "platform/UiNode.h"
#include "platform/Vec2.h"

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
    // Praise by the number of lines a clearing move cleared, index capped at 5; entry 0 is never shown.
    static constexpr std::array<std::string_view, 6> Praise = {"",        "NICE!",    "DOUBLE!",
                                                               "TRIPLE!", "AMAZING!", "UNREAL!"};
    // Seconds: the popup's entrance, hold and exit; it lives their sum, 0.86 s.
    static constexpr float PopIn = 0.17f;
    static constexpr float PopHold = 0.43f;
    static constexpr float PopOut = 0.26f;
    // The game-over card accepts "Play again" once it has been up for more than this many seconds.
    static constexpr float GameOverReadyTime = 0.35f;
    // Layer order of the interface layer: over every world sprite.
    static constexpr int32_t LayerOrder = 100;

    // Creates the object "Hud" under parent with the interface layer on it; builds nothing yet. The
    // version label's name is the installed services' version name (empty when none are installed).
    explicit Hud(platform::SceneObject& parent);
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    // Keeps the layout (copied) and the sprite set (by pointer: it must stay alive until the next Apply;
    // the controller rebuilds it right before every Apply) and builds the whole tree anew, discarding
    // the previous one: afterwards the popup, the update pill, the frame counter and the game-over layer
    // are hidden, the pips are disabled and the best, combo and statistics labels are empty. The score
    // label shows the score to show; a running score roll or pulse carries on.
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

    // Touch rectangles in screen pixels ((X, Y) the bottom-left corner); zero before the first Apply.
    const platform::Rect& NewGameRect() const { return _newGameRect; }
    const platform::Rect& PlayAgainRect() const { return _playAgainRect; }
    const platform::Rect& SoundRect() const { return _soundRect; }
    const platform::Rect& BrandRect() const { return _brandRect; }
    const platform::Rect& UpdateRect() const { return _updateRect; }

    // The interface layer's root node "Hud" (the tool lists the tree from here).
    platform::UiNode& Root() const { return *_canvas; }
    // Replaces the version name shown under the pill from the next Apply on (the tool's --version-name).
    void SetVersionName(std::string versionName) { _versionName = std::move(versionName); }

private:
    friend class HudTest;

    // Score roll: 9 x the remaining difference per second, at least 60 points per second.
    static constexpr float RollRate = 9.0f;
    static constexpr float RollMinRate = 60.0f;
    // Score pulse: 0.31 s long, rising over the first 29 % and falling over the other 71 %, 8 % larger
    // at its peak.
    static constexpr float PulseTime = 0.31f;
    static constexpr float PulsePeak = 0.29f;
    static constexpr float PulseFall = 0.71f;
    static constexpr float PulseGrowth = 0.08f;
    // Popup: enters from 14 dp below at scale 0.55 with an overshoot of 2.2, leaves rising 52 dp while
    // growing 8 %.
    static constexpr float PopRiseDp = 14.0f;
    static constexpr float PopStartScale = 0.55f;
    static constexpr float PopScaleGain = 0.45f;
    static constexpr float PopOvershoot = 2.2f;
    static constexpr float PopExitRiseDp = 52.0f;
    static constexpr float PopExitGrowth = 0.08f;
    // Game-over card: fades in from 0.18 s for 0.26 s, growing from 0.88 to 1.
    static constexpr float FadeDelay = 0.18f;
    static constexpr float FadeTime = 0.26f;
    static constexpr float CardStartScale = 0.88f;
    static constexpr float CardScaleGain = 0.12f;
    static constexpr platform::Color ShadowColor{0.0f, 0.0f, 0.0f, 0.55f};
    static constexpr int32_t MinFontPx = 8;

    void BuildHeader();
    void BuildUpdatePill();
    void BuildPopup();
    void BuildGameOver();
    void DrawPopup();

    // A new node (or image, or label) under parent, anchored at the parent's bottom-left corner with
    // its pivot at its centre.
    template <class T = platform::UiNode>
    static T& NewRect(std::string name, platform::UiNode& parent) {
        T& rt = parent.CreateChild<T>(std::move(name));
        rt.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rt.SetPivot({0.5f, 0.5f});
        return rt;
    }
    static void Place(platform::UiNode& rt, platform::Vec2 center, platform::Vec2 size);
    static void PlaceLocal(platform::UiNode& rt, platform::Vec2 offset, platform::Vec2 size);
    static void Stretch(platform::UiNode& rt, float inset);
    static platform::Rect RectAround(platform::Vec2 center, platform::Vec2 size);
    platform::UiLabel& Label(std::string name, platform::UiNode& parent, float sizeDp, platform::Color color,
                             platform::TextAlign anchor, bool bold);
    platform::UiImage& NewImage(std::string name, platform::UiNode& parent,
                                std::shared_ptr<platform::Sprite> sprite, platform::Color color);
    platform::UiImage& Pill(std::string name, platform::Vec2 center, platform::Vec2 size, float radiusDp,
                            platform::Color color);
    static void Shadow(platform::UiLabel& text, float distance);
    static void SetAlpha(platform::UiImage& graphic, float alpha);
    static void SetAlpha(platform::UiLabel& graphic, float alpha);
    platform::UiLabel& Stat(const std::string& name, const std::string& label, platform::Vec2 position,
                            float width);

    // n dp in pixels, and the same rounded to whole pixels (halves to even).
    float Dp(float n) const { return n * _layout.Dp; }
    int32_t DpRounded(float n) const;
    // value with its digits grouped by the locale.
    static std::string Grouped(int64_t value);

    platform::UiNode* _canvas = nullptr;
    const platform::Font* _font = nullptr;
    Layout _layout;
    Art* _art = nullptr;
    platform::UiNode* _content = nullptr;
    platform::UiLabel* _score = nullptr;
    platform::UiLabel* _best = nullptr;
    platform::UiLabel* _combo = nullptr;
    std::array<platform::UiImage*, 3> _pips{};
    float _pulse = 1.0f;
    float _shownScore = 0.0f;
    int32_t _targetScore = 0;
    platform::UiImage* _soundIcon = nullptr;
    std::shared_ptr<platform::Sprite> _soundOnSprite;
    std::shared_ptr<platform::Sprite> _soundOffSprite;
    platform::UiLabel* _fps = nullptr;
    platform::UiNode* _updatePill = nullptr;
    platform::UiLabel* _updateText = nullptr;
    platform::UiNode* _popup = nullptr;
    platform::UiLabel* _praise = nullptr;
    platform::UiLabel* _points = nullptr;
    platform::UiLabel* _comboLine = nullptr;
    float _popupTime = -1.0f;
    platform::UiNode* _gameOver = nullptr;
    platform::UiNode* _card = nullptr;
    platform::UiLabel* _overScore = nullptr;
    platform::UiLabel* _overNewBest = nullptr;
    platform::UiLabel* _overBest = nullptr;
    platform::UiLabel* _overLines = nullptr;
    platform::UiLabel* _overGames = nullptr;
    float _gameOverTime = -1.0f;
    platform::Rect _newGameRect;
    platform::Rect _playAgainRect;
    platform::Rect _soundRect;
    platform::Rect _brandRect;
    platform::Rect _updateRect;
    std::string _versionName;
};

}  // namespace tilewick
