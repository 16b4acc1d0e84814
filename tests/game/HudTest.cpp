#include "game/Hud.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ClearResult.h"
#include "core/Shapes.h"
#include "game/Art.h"
#include "game/Layout.h"
#include "game/Palette.h"
#include "platform/AppInfo.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/desktop/DesktopStartup.h"

namespace tilewick {

using platform::Color;
using platform::Rect;
using platform::UiImage;
using platform::UiLabel;
using platform::UiNode;
using platform::Vec2;

constexpr float Dt = 1.0f / 60.0f;

// The HUD built for a screen, with no window: rectangles come from the tree and the screen size alone.
// Services with an app info (C locale: digits grouped by three with ",") are installed.
class HudTest : public ::testing::Test {
protected:
    explicit HudTest(int width = 1080, int height = 2400, float dpi = 420.0f)
        : layout(Layout::Compute(width, height, {0, 0, float(width), float(height)}, dpi)) {
        scene.SetScreenSize({float(width), float(height)});
        root = &scene.CreateObject("Tilewick");
        hud = std::make_unique<Hud>(*root);
        art.Build(layout.BlockPx, layout.BlockRadiusPx);
    }

    void Build() { hud->Apply(layout, art); }

    // The live node at that path ("Hud/Content/Brand"); the first of several with one name.
    UiNode* Find(const std::string& path) const { return FindUnder(hud->Root(), path); }
    UiNode& At(const std::string& path) const {
        UiNode* n = Find(path);
        if (!n) throw std::runtime_error("no node " + path);
        return *n;
    }
    UiLabel& LabelAt(const std::string& path) const { return dynamic_cast<UiLabel&>(At(path)); }
    UiImage& ImageAt(const std::string& path) const { return dynamic_cast<UiImage&>(At(path)); }
    std::string Text(const std::string& path) const { return LabelAt(path).Text(); }
    UiImage& Pip(size_t i) const { return dynamic_cast<UiImage&>(At("Hud/Content").Child(10 + i)); }

    float ShownScore() const { return hud->_roll.Shown(); }
    void Ticks(int n, float dt = Dt) {
        for (int i = 0; i < n; ++i) hud->Tick(dt);
    }

    static UiNode* FindUnder(UiNode& node, const std::string& path) {
        if (node.Path() == path) return &node;
        for (size_t i = 0; i < node.ChildCount(); ++i)
            if (UiNode* found = FindUnder(node.Child(i), path)) return found;
        return nullptr;
    }

    platform::InstalledServices _services;
    platform::Scene scene;
    platform::SceneObject* root = nullptr;
    const Layout layout;
    Art art;
    std::unique_ptr<Hud> hud;
};

namespace {

void ExpectRect(Rect actual, Rect expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.X, expected.X) << what;
    EXPECT_FLOAT_EQ(actual.Y, expected.Y) << what;
    EXPECT_FLOAT_EQ(actual.Width, expected.Width) << what;
    EXPECT_FLOAT_EQ(actual.Height, expected.Height) << what;
}

void ExpectColor(Color actual, Color expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.R, expected.R) << what;
    EXPECT_FLOAT_EQ(actual.G, expected.G) << what;
    EXPECT_FLOAT_EQ(actual.B, expected.B) << what;
    EXPECT_FLOAT_EQ(actual.A, expected.A) << what;
}

std::vector<std::string> ChildNames(const UiNode& n) {
    std::vector<std::string> names;
    for (size_t i = 0; i < n.ChildCount(); ++i) names.push_back(n.Child(i).Name());
    return names;
}

// A clearing move as the game state would report it: lines rows cleared (row indices 0..lines-1, up to
// 8, then columns).
core::MoveResult Move(int32_t lines, bool allClear, core::MoveScore score) {
    std::vector<int32_t> rows;
    std::vector<int32_t> cols;
    for (int32_t i = 0; i < lines; ++i) (i < 8 ? rows : cols).push_back(i % 8);
    auto clears = lines == 0 ? core::ClearResult::None()
                             : std::make_shared<const core::ClearResult>(rows, cols, std::vector<int32_t>{});
    return core::MoveResult{
        0,    core::Piece(1, core::Shapes::Find("dot"), 1), 0, 0, {0}, clears, {}, 1, score, allClear, false,
        false};
}

TEST_F(HudTest, NothingExistsBeforeTheFirstApply) {
    EXPECT_EQ(hud->Root().Path(), "Hud");
    EXPECT_EQ(hud->Root().ChildCount(), 0u);
    EXPECT_FALSE(hud->GameOverShown());
    EXPECT_FALSE(hud->GameOverReady());
    EXPECT_FALSE(hud->UpdateShown());
    EXPECT_FALSE(hud->FpsShown());
    // Every operation is safe without nodes.
    hud->SetScore(10, true);
    hud->SetBest(5);
    hud->SetCombo(3, 2);
    hud->SetSound(false);
    hud->ToggleFps();
    hud->SetFps("60 fps");
    hud->SetUpdate(UpdateState::Ready, 1.0f, "1.2");
    hud->ShowMove(Move(2, false, {3, 100, 100, 103, 1}));
    hud->ShowGameOver(1, 2, {}, true);
    hud->Tick(Dt);
    EXPECT_FALSE(hud->GameOverShown());
    EXPECT_FALSE(hud->UpdateShown());
    EXPECT_FALSE(hud->FpsShown());
}

TEST_F(HudTest, BuildsTheTreeInTableOrder) {
    Build();
    ASSERT_EQ(hud->Root().ChildCount(), 1u);
    EXPECT_EQ(ChildNames(At("Hud/Content")),
              (std::vector<std::string>{"Brand", "Fps", "NewGameBorder", "NewGameFill", "NewGame", "Sound",
                                        "BestLabel", "Best", "ComboLabel", "Combo", "ComboPip", "ComboPip",
                                        "ComboPip", "Score", "UpdatePill", "Version", "Popup", "GameOver"}));
    EXPECT_EQ(ChildNames(At("Hud/Content/UpdatePill")),
              (std::vector<std::string>{"Border", "Fill", "UpdateText"}));
    EXPECT_EQ(ChildNames(At("Hud/Content/Popup")),
              (std::vector<std::string>{"Praise", "Points", "ComboLine"}));
    EXPECT_EQ(ChildNames(At("Hud/Content/GameOver")), (std::vector<std::string>{"Dim", "Card"}));
    EXPECT_EQ(ChildNames(At("Hud/Content/GameOver/Card")),
              (std::vector<std::string>{"CardBorder", "CardFill", "Title", "NewBest", "Score", "BestLabel",
                                        "Best", "LinesLabel", "Lines", "GamesLabel", "Games", "PlayAgain",
                                        "PlayAgainText", "Footnote"}));
    EXPECT_EQ(Text("Hud/Content/Brand"), "T I L E W I C K");
    EXPECT_EQ(Text("Hud/Content/Version"), "v" + std::string(_services->Info->VersionName()));
    EXPECT_EQ(Text("Hud/Content/GameOver/Card/Footnote"), "No ads. No timers. No nonsense.");
    EXPECT_EQ(Text("Hud/Content/Score"), "0");
}

TEST_F(HudTest, FontSizesAtDensity2625) {
    Build();
    ASSERT_FLOAT_EQ(layout.Dp, 2.625f);
    const std::pair<const char*, int> cases[] = {
        {"Hud/Content/Brand", 52},
        {"Hud/Content/Fps", 26},
        {"Hud/Content/NewGame", 29},
        {"Hud/Content/BestLabel", 29},
        {"Hud/Content/Best", 47},
        {"Hud/Content/Score", 121},
        {"Hud/Content/UpdatePill/UpdateText", 32},
        {"Hud/Content/Version", 26},
        {"Hud/Content/Popup/Praise", 100},
        {"Hud/Content/Popup/Points", 68},
        {"Hud/Content/Popup/ComboLine", 42},
        {"Hud/Content/GameOver/Card/Title", 39},
        {"Hud/Content/GameOver/Card/Score", 152},
        {"Hud/Content/GameOver/Card/BestLabel", 26},
        {"Hud/Content/GameOver/Card/Best", 52},
        {"Hud/Content/GameOver/Card/Lines", 52},
        {"Hud/Content/GameOver/Card/PlayAgainText", 45},
        {"Hud/Content/GameOver/Card/Footnote", 32},
    };
    for (const auto& [path, px] : cases) EXPECT_EQ(LabelAt(path).FontSize(), px) << path;
}

TEST_F(HudTest, TouchRectanglesAndPlacementsAtDensity2625) {
    Build();
    ExpectRect(hud->BrandRect(), {47.625f, 1954.171875f, 420, 115.5f}, "BrandRect");
    ExpectRect(hud->NewGameRect(), {743.625f, 1941.046875f, 304.5f, 141.75f}, "NewGameRect");
    ExpectRect(hud->SoundRect(), {636, 1941.046875f, 115.5f, 141.75f}, "SoundRect");
    ExpectRect(hud->UpdateRect(), {99, 220.078125f, 882, 141.75f}, "UpdateRect");
    ExpectRect(hud->PlayAgainRect(), {269.625f, 913.875f, 540.75f, 178.5f}, "PlayAgainRect");

    const float pipX[] = {977.25f, 1000.875f, 1024.5f};
    for (size_t i = 0; i < 3; ++i) {
        const Rect r = Pip(i).LayoutRect();
        EXPECT_FLOAT_EQ(r.Center().X, pipX[i]) << i;
        EXPECT_FLOAT_EQ(r.Center().Y, 1780.921875f) << i;
        EXPECT_FLOAT_EQ(r.Width, 6 * 2.625f) << i;
        EXPECT_EQ(Pip(i).Sprite(), Pip(0).Sprite()) << "one shared sprite";
        EXPECT_EQ(Pip(i).Type(), platform::UiImageType::Sliced);
    }
    EXPECT_EQ(Pip(0).Sprite()->TextureRect().Width, 2 * 8 + 4) << "radius 8";

    // The new-game ring: the fill sits 3 pixels inside the border on every side.
    const Rect border = At("Hud/Content/NewGameBorder").LayoutRect();
    const Rect fill = At("Hud/Content/NewGameFill").LayoutRect();
    EXPECT_FLOAT_EQ(fill.X - border.X, 3);
    EXPECT_FLOAT_EQ(fill.Y - border.Y, 3);
    EXPECT_FLOAT_EQ(border.Max().X - fill.Max().X, 3);
    EXPECT_FLOAT_EQ(border.Max().Y - fill.Max().Y, 3);

    ExpectRect(At("Hud/Content/UpdatePill").LayoutRect(), {120, 246.328125f, 840, 89.25f}, "pill");
    ExpectRect(At("Hud/Content/UpdatePill/Fill").LayoutRect(), {124, 250.328125f, 832, 81.25f}, "pill fill");
    ExpectRect(At("Hud/Content/Version").LayoutRect(), {277.5f, 13.125f, 525, 36.75f}, "version");
    ExpectRect(At("Hud/Content/GameOver/Card").LayoutRect(), {67.5f, 766.875f, 945, 866.25f}, "card");
    ExpectRect(At("Hud/Content/GameOver").LayoutRect(), {0, 0, 1080, 2400}, "game-over layer");
    ExpectRect(At("Hud/Content/Popup").LayoutRect(), {47.625f, 746.296875f, 984.75f, 984.75f}, "popup");
    ExpectRect(At("Hud/Content/Score").LayoutRect(),
               {540 - 0.6f * 984.75f / 2, 1851.796875f - 78.75f, 0.6f * 984.75f, 157.5f}, "score");
    // Praise 26 dp above the popup's centre, with a 3 dp shadow straight down.
    const UiLabel& praise = LabelAt("Hud/Content/Popup/Praise");
    EXPECT_FLOAT_EQ(praise.LayoutRect().Center().Y, 1238.671875f + 68.25f);
    EXPECT_EQ(praise.ShadowOffset(), (Vec2{0, -7.875f}));
    ExpectColor(praise.ShadowColor(), {0, 0, 0, 0.55f}, "shadow colour");
    ExpectColor(LabelAt("Hud/Content/Version").Color(), Palette::WithAlpha(Palette::TextFaint, 0.8f),
                "version");
    ExpectColor(ImageAt("Hud/Content/GameOver/Dim").Color(), Palette::Overlay, "dim");
    EXPECT_FALSE(ImageAt("Hud/Content/GameOver/Dim").Sprite());
}

TEST_F(HudTest, StatisticColumnsDivideTheCardInThirds) {
    Build();
    const Rect card = At("Hud/Content/GameOver/Card").LayoutRect();
    const float cw = card.Width;
    const char* columns[] = {"Best", "Lines", "Games"};
    for (int i = 0; i < 3; ++i) {
        const std::string base = std::string("Hud/Content/GameOver/Card/") + columns[i];
        for (const std::string& path : {base, base + "Label"}) {
            const Rect r = At(path).LayoutRect();
            EXPECT_FLOAT_EQ(r.Center().X - card.Center().X, float(i - 1) * cw / 3) << path;
            EXPECT_FLOAT_EQ(r.Width, cw / 3) << path;
        }
    }
    EXPECT_FLOAT_EQ(At("Hud/Content/GameOver/Card/Best").LayoutRect().X, card.X);
    EXPECT_FLOAT_EQ(At("Hud/Content/GameOver/Card/Games").LayoutRect().Max().X, card.Max().X);
    EXPECT_EQ(Text("Hud/Content/GameOver/Card/LinesLabel"), "LINES");
}

TEST_F(HudTest, StateRightAfterApply) {
    Build();
    EXPECT_FALSE(At("Hud/Content/Popup").Active());
    EXPECT_FALSE(hud->UpdateShown());
    EXPECT_FALSE(hud->FpsShown());
    EXPECT_FALSE(hud->GameOverShown());
    EXPECT_TRUE(At("Hud/Content/Version").Active());
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Pip(i).Enabled()) << i;
    for (const char* path : {"Hud/Content/Best", "Hud/Content/Combo", "Hud/Content/GameOver/Card/Score",
                             "Hud/Content/GameOver/Card/Best", "Hud/Content/GameOver/Card/Lines",
                             "Hud/Content/GameOver/Card/Games", "Hud/Content/UpdatePill/UpdateText"})
        EXPECT_EQ(Text(path), "") << path;
    EXPECT_EQ(ImageAt("Hud/Content/Sound").Type(), platform::UiImageType::Simple);
}

TEST_F(HudTest, SecondApplyLeavesOneFreshTree) {
    Build();
    hud->SetScore(1000, true);
    Ticks(3);
    hud->ShowMove(Move(1, false, {1, 25, 25, 26, 1}));
    hud->ShowGameOver(10, 1, {}, false);
    hud->ToggleFps();
    UiNode& oldContent = At("Hud/Content");
    UiNode& oldScore = At("Hud/Content/Score");
    const auto oldPip = Pip(0).Sprite();

    art.Build(layout.BlockPx, layout.BlockRadiusPx);
    Build();
    ASSERT_EQ(hud->Root().ChildCount(), 1u);
    EXPECT_TRUE(oldContent.Destroyed());
    EXPECT_TRUE(oldScore.Destroyed());
    EXPECT_NE(&At("Hud/Content"), &oldContent);
    EXPECT_NE(Pip(0).Sprite(), oldPip) << "sprites fetched again from the new set";
    EXPECT_FALSE(At("Hud/Content/Popup").Active());
    EXPECT_FALSE(hud->GameOverShown());
    EXPECT_FALSE(hud->FpsShown());
    // The target survives and the roll carries on in the new label.
    EXPECT_EQ(Text("Hud/Content/Score"), "1,000");
    hud->Tick(Dt);
    EXPECT_EQ(Text("Hud/Content/Score"), "478");
    hud->Tick(Dt);  // nothing left of the old popup or card to advance
    EXPECT_FALSE(At("Hud/Content/Popup").Active());
}

class NarrowHudTest : public HudTest {
protected:
    NarrowHudTest() : HudTest(300, 900, 160.0f) {}
};

TEST_F(NarrowHudTest, PillAndCardAreAsWideAsTheBoardOnANarrowScreen) {
    Build();
    ASSERT_LT(layout.BoardSize, 320 * layout.Dp);
    EXPECT_FLOAT_EQ(At("Hud/Content/UpdatePill").LayoutRect().Width, layout.BoardSize);
    EXPECT_FLOAT_EQ(At("Hud/Content/GameOver/Card").LayoutRect().Width, layout.BoardSize);
    EXPECT_FLOAT_EQ(hud->UpdateRect().Width, layout.BoardSize + 16 * layout.Dp);
}

struct SmallDensity {
    float dpi;
    int caption;  // 10 dp
    int value;    // 20 dp
};

class SmallDensityHudTest : public HudTest, public ::testing::WithParamInterface<SmallDensity> {
protected:
    SmallDensityHudTest() : HudTest(400, 800, GetParam().dpi) {}
};

TEST_P(SmallDensityHudTest, FontSizesNeverDropBelowEightPixels) {
    Build();
    EXPECT_EQ(LabelAt("Hud/Content/Fps").FontSize(), GetParam().caption);
    EXPECT_EQ(LabelAt("Hud/Content/Brand").FontSize(), GetParam().value);
    EXPECT_EQ(LabelAt("Hud/Content/GameOver/Card/Best").FontSize(), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Densities, SmallDensityHudTest,
                         ::testing::Values(SmallDensity{80.0f, 8, 10},   // Dp 0.5: 5 px is raised to 8
                                           SmallDensity{120.0f, 8, 15},  // Dp 0.75: 7.5 rounds to 8
                                           SmallDensity{61.0f, 8, 8}));  // Dp 0.38125: 3.8 and 7.6

TEST_F(HudTest, ScoreRollsFrameByFrameAtSixtyFramesPerSecond) {
    Build();
    hud->SetScore(1000, true);
    EXPECT_EQ(Text("Hud/Content/Score"), "0") << "the roll starts on the next tick";
    std::vector<std::string> shown;
    int firstThousand = 0;
    int ended = 0;
    for (int frame = 1; frame <= 45; ++frame) {
        hud->Tick(Dt);
        shown.push_back(Text("Hud/Content/Score"));
        if (!firstThousand && shown.back() == "1,000") firstThousand = frame;
        if (!ended && ShownScore() == 1000.0f) ended = frame;
    }
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 6),
              (std::vector<std::string>{"150", "278", "386", "478", "556", "623"}));
    EXPECT_EQ(firstThousand, 37);
    EXPECT_EQ(ended, 38);
    // The last points tick up one per frame at the 60-per-second floor.
    hud->SetScore(1003, true);
    hud->Tick(Dt);
    EXPECT_EQ(Text("Hud/Content/Score"), "1,001");
}

TEST_F(HudTest, ScorePulseSwellsAndSettles) {
    Build();
    const UiLabel& score = LabelAt("Hud/Content/Score");
    hud->SetScore(50, true);
    float peak = 0;
    int peakFrame = 0;
    for (int frame = 1; frame <= 19; ++frame) {
        hud->Tick(Dt);
        if (score.LocalScale().X > peak) {
            peak = score.LocalScale().X;
            peakFrame = frame;
        }
        EXPECT_EQ(score.LocalScale().Y, score.LocalScale().X);
    }
    EXPECT_NEAR(peak, 1.08f, 0.005f);
    EXPECT_EQ(peakFrame, 6) << "the first frame past the peak at about 0.09 s";
    EXPECT_EQ(score.LocalScale().X, 1.0f) << "back at 1 by 0.31 s";
}

TEST_F(HudTest, SetScoreWithoutRollShowsAtOnceAndLowerTargetsSnap) {
    Build();
    hud->SetScore(1000, true);
    Ticks(3);
    hud->SetScore(500, false);
    EXPECT_EQ(Text("Hud/Content/Score"), "500");
    Ticks(5);
    EXPECT_EQ(Text("Hud/Content/Score"), "500") << "the roll has ended";
    hud->SetScore(12345, false);
    EXPECT_EQ(Text("Hud/Content/Score"), "12,345");
    hud->SetScore(200, true);
    EXPECT_EQ(Text("Hud/Content/Score"), "12,345");
    hud->Tick(Dt);
    EXPECT_EQ(Text("Hud/Content/Score"), "200") << "never rolled down";
}

TEST_F(HudTest, BestIsGrouped) {
    Build();
    hud->SetBest(1234567);
    EXPECT_EQ(Text("Hud/Content/Best"), "1,234,567");
}

TEST_F(HudTest, ComboReadoutAndPips) {
    Build();
    const Color spent = Palette::WithAlpha(Palette::TextFaint, 0.5f);
    const Color warn{1.0f, 84 / 255.0f, 112 / 255.0f, 1.0f};
    struct Case {
        int combo, movesLeft;
        const char* text;
        Color textColor;
        bool pipsShown;
        Color pips[3];
    };
    const Case cases[] = {
        {0, 0, "\u2014", Palette::TextDim, false, {spent, spent, spent}},
        {1, 3, "\u2014", Palette::TextDim, true, {Palette::Accent, Palette::Accent, Palette::Accent}},
        {4, 1, "\u00D74", Palette::Accent, true, {spent, spent, warn}},
        {2, 2, "\u00D72", Palette::Accent, true, {spent, Palette::Accent, Palette::Accent}},
        {12, 3, "\u00D712", Palette::Accent, true, {Palette::Accent, Palette::Accent, Palette::Accent}},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.combo) + "/" + std::to_string(c.movesLeft);
        hud->SetCombo(c.combo, c.movesLeft);
        EXPECT_EQ(Text("Hud/Content/Combo"), c.text) << what;
        ExpectColor(LabelAt("Hud/Content/Combo").Color(), c.textColor, what);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(Pip(i).Enabled(), c.pipsShown) << what << " pip " << i;
            ExpectColor(Pip(i).Color(), c.pips[i], what + " pip " + std::to_string(i));
        }
    }
}

TEST_F(HudTest, SoundButtonSwapsIconAndTint) {
    Build();
    UiImage& sound = ImageAt("Hud/Content/Sound");
    const auto on = sound.Sprite();
    hud->SetSound(false);
    EXPECT_NE(sound.Sprite(), on);
    ASSERT_TRUE(sound.Sprite());
    EXPECT_EQ(sound.Sprite()->TextureRect().Width, 79) << "30 dp rounded";
    ExpectColor(sound.Color(), Palette::TextFaint, "off");
    hud->SetSound(true);
    EXPECT_EQ(sound.Sprite(), on);
    ExpectColor(sound.Color(), Palette::TextDim, "on");
}

TEST_F(HudTest, FpsLabelToggles) {
    Build();
    hud->SetFps("144 fps");
    EXPECT_EQ(Text("Hud/Content/Fps"), "144 fps");
    hud->ToggleFps();
    EXPECT_TRUE(hud->FpsShown());
    hud->ToggleFps();
    EXPECT_FALSE(hud->FpsShown());
}

TEST_F(HudTest, UpdatePillTexts) {
    Build();
    struct Case {
        UpdateState state;
        float progress;
        const char* text;  // null: hidden
    };
    const Case cases[] = {
        {UpdateState::Available, 0, "Update 1.2 available \u00B7 tap to download"},
        {UpdateState::Downloading, 0.125f, "Downloading update\u2026 12%"},
        {UpdateState::Downloading, 0.375f, "Downloading update\u2026 38%"},
        {UpdateState::Downloading, 1.0f, "Downloading update\u2026 100%"},
        {UpdateState::Downloading, 7.0f, "Downloading update\u2026 100%"},
        {UpdateState::Ready, 1.0f, "Update 1.2 ready \u00B7 tap to install"},
        {UpdateState::NeedsPermission, 0, "Allow Tilewick to install updates, then come back"},
        {UpdateState::Installing, 0, "Installing update\u2026"},
    };
    for (const Case& c : cases) {
        hud->SetUpdate(c.state, c.progress, "1.2");
        EXPECT_TRUE(hud->UpdateShown()) << c.text;
        EXPECT_EQ(Text("Hud/Content/UpdatePill/UpdateText"), c.text);
    }
    for (UpdateState hides : {UpdateState::None, static_cast<UpdateState>(9)}) {
        hud->SetUpdate(UpdateState::Ready, 0, "2.0");
        hud->SetUpdate(hides, 0, "3.0");
        EXPECT_FALSE(hud->UpdateShown());
        EXPECT_EQ(Text("Hud/Content/UpdatePill/UpdateText"), "Update 2.0 ready \u00B7 tap to install")
            << "a hidden pill keeps its last text";
    }
}

TEST_F(HudTest, PopupTextsForClearingMoves) {
    Build();
    struct Case {
        int lines;
        bool allClear;
        core::MoveScore score;
        const char* praise;
        Color praiseColor;
        const char* points;
        const char* comboLine;
    };
    const Case cases[] = {
        {1, false, {3, 25, 25, 28, 1}, "NICE!", Palette::Text, "+28", ""},
        {2, true, {4, 400, 400, 404, 1}, "ALL CLEAR!", Palette::Accent, "+404", ""},
        {2, false, {5, 100, 200, 205, 2}, "DOUBLE!", Palette::Text, "+205", "COMBO \u00D72   (100 \u00D7 2)"},
        {3,
         false,
         {9, 1234, 3702, 3711, 3},
         "TRIPLE!",
         Palette::Text,
         "+3,711",
         "COMBO \u00D73   (1,234 \u00D7 3)"},
        {4, false, {4, 400, 400, 404, 1}, "AMAZING!", Palette::Text, "+404", ""},
        {5, false, {5, 625, 625, 630, 1}, "UNREAL!", Palette::Text, "+630", ""},
        {6,
         false,
         {5, 900, 3600, 3605, 4},
         "UNREAL!",
         Palette::Text,
         "+3,605",
         "COMBO \u00D74   (900 \u00D7 4)"},
        {6, true, {5, 1200, 1200, 1205, 1}, "ALL CLEAR!", Palette::Accent, "+1,205", ""},
    };
    for (const Case& c : cases) {
        hud->ShowMove(Move(c.lines, c.allClear, c.score));
        EXPECT_TRUE(At("Hud/Content/Popup").Active()) << c.praise;
        EXPECT_EQ(Text("Hud/Content/Popup/Praise"), c.praise);
        Color expected = c.praiseColor;
        expected.A = 0;  // drawn at once: transparent at t = 0
        ExpectColor(LabelAt("Hud/Content/Popup/Praise").Color(), expected, c.praise);
        EXPECT_EQ(Text("Hud/Content/Popup/Points"), c.points);
        EXPECT_EQ(Text("Hud/Content/Popup/ComboLine"), c.comboLine) << c.praise;
    }
}

TEST_F(HudTest, MovesWithoutClearsShowNoPopup) {
    Build();
    hud->ShowMove(Move(0, false, {4, 0, 0, 4, 3}));
    EXPECT_FALSE(At("Hud/Content/Popup").Active());
    hud->ShowMove(Move(1, false, {1, 25, 25, 26, 1}));
    Ticks(30);
    hud->ShowMove(Move(0, false, {4, 0, 0, 4, 3}));  // does not restart or change the running popup
    EXPECT_EQ(Text("Hud/Content/Popup/Points"), "+26");
    Ticks(21);  // 51 frames = 0.85 s
    EXPECT_TRUE(At("Hud/Content/Popup").Active());
    Ticks(1);
    EXPECT_FALSE(At("Hud/Content/Popup").Active());
}

TEST_F(HudTest, PopupCurve) {
    Build();
    struct Case {
        float t;
        float alpha, offsetDp, scale;
    };
    const Case cases[] = {
        {0.0f, 0.0f, -14.0f, 0.55f},
        {0.085f, 0.5f, 2.1f, 1.0675f},
        {0.3f, 1.0f, 0.0f, 1.0f},
        {0.73f, 0.75f, 13.0f, 1.02f},
    };
    const UiNode& popup = At("Hud/Content/Popup");
    for (const Case& c : cases) {
        hud->ShowMove(Move(1, false, {1, 25, 25, 26, 1}));
        if (c.t > 0) hud->Tick(c.t);
        ASSERT_TRUE(popup.Active()) << c.t;
        for (const char* line : {"Praise", "Points", "ComboLine"})
            EXPECT_NEAR(LabelAt(std::string("Hud/Content/Popup/") + line).Color().A, c.alpha, 1e-5f) << c.t;
        const float offset = (popup.AnchoredPosition().Y - layout.BoardCenter.Y) / layout.Dp;
        EXPECT_NEAR(offset, c.offsetDp, 1e-3f) << c.t;
        EXPECT_FLOAT_EQ(popup.AnchoredPosition().X, layout.BoardCenter.X);
        EXPECT_NEAR(popup.LocalScale().X, c.scale, 1e-5f) << c.t;
        EXPECT_EQ(popup.LocalScale().Y, popup.LocalScale().X);
        EXPECT_EQ(popup.LocalScale().Z, 1.0f);
    }
    // Colours keep their r, g, b while fading.
    const Color points = LabelAt("Hud/Content/Popup/Points").Color();
    EXPECT_EQ(points.WithAlpha(1.0f), Palette::Accent);
    hud->ShowMove(Move(1, false, {1, 25, 25, 26, 1}));
    hud->Tick(0.86f);
    EXPECT_FALSE(popup.Active()) << "hidden at 0.86 s";
}

TEST_F(HudTest, GameOverCardFillsAndFadesIn) {
    Build();
    hud->ShowGameOver(12345, 1234, Stats(23456, 1001, 99999, 7), true);
    EXPECT_TRUE(hud->GameOverShown());
    EXPECT_EQ(Text("Hud/Content/GameOver/Card/Score"), "12,345");
    EXPECT_EQ(Text("Hud/Content/GameOver/Card/Best"), "23,456");
    EXPECT_EQ(Text("Hud/Content/GameOver/Card/Lines"), "1,234") << "the game's lines, not the lifetime total";
    EXPECT_EQ(Text("Hud/Content/GameOver/Card/Games"), "1,001");
    EXPECT_TRUE(At("Hud/Content/GameOver/Card/NewBest").Active());
    const UiNode& layer = At("Hud/Content/GameOver");
    const UiNode& card = At("Hud/Content/GameOver/Card");
    EXPECT_EQ(layer.GroupAlpha(), 0.0f);

    hud->Tick(0.18f);
    EXPECT_EQ(layer.GroupAlpha(), 0.0f) << "still fully transparent at 0.18 s";
    EXPECT_FLOAT_EQ(card.LocalScale().X, 0.88f);
    EXPECT_FALSE(hud->GameOverReady());

    hud->ShowGameOver(12345, 1234, Stats(23456, 1001, 99999, 7), true);  // restarts the fade
    hud->Tick(0.35f);
    EXPECT_FALSE(hud->GameOverReady()) << "not at exactly 0.35 s";
    hud->Tick(0.001f);
    EXPECT_TRUE(hud->GameOverReady()) << "just after";
    hud->Tick(0.1f);  // past 0.44 s
    EXPECT_FLOAT_EQ(layer.GroupAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(card.LocalScale().X, 1.0f);

    hud->HideGameOver();
    EXPECT_FALSE(hud->GameOverShown());
    EXPECT_FALSE(hud->GameOverReady());
    hud->ShowGameOver(10, 0, Stats(23456, 1002, 0, 0), false);
    EXPECT_FALSE(At("Hud/Content/GameOver/Card/NewBest").Active());
    EXPECT_FALSE(hud->GameOverReady()) << "the fade runs anew";
}

TEST_F(HudTest, GameOverFadeMidway) {
    Build();
    hud->ShowGameOver(1, 1, {}, false);
    hud->Tick(0.31f);  // halfway through the fade: OutQuad(0.5) = 0.75
    EXPECT_NEAR(At("Hud/Content/GameOver").GroupAlpha(), 0.75f, 1e-5f);
    EXPECT_NEAR(At("Hud/Content/GameOver/Card").LocalScale().X, 0.88f + 0.12f * 0.75f, 1e-5f);
}

}  // namespace
}  // namespace tilewick
