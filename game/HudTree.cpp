#include "game/HudTree.h"

#include <algorithm>
#include <utility>

#include "game/Art.h"
#include "game/HudBuilder.h"
#include "game/HudText.h"
#include "game/Palette.h"

namespace tilewick {

using platform::TextAlign;
using platform::Vec2;

namespace {

constexpr bool Bold = true;
constexpr bool Normal = false;

platform::Rect RectAround(Vec2 center, Vec2 size) {
    return {center.X - size.X / 2.0f, center.Y - size.Y / 2.0f, size.X, size.Y};
}

}  // namespace

HudTree HudTree::Build(platform::UiNode& canvas, const Layout& layout, Art& art, const platform::Font& font,
                       std::string scoreText, std::string_view versionName) {
    HudTree tree;
    tree.Content = &canvas.CreateChild("Content");
    tree.Content->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    tree.Content->SetOffsets({0.0f, 0.0f}, {-0.0f, -0.0f});
    HudBuilder make(layout, art, font, *tree.Content);
    tree.BuildHeader(make, layout, art, std::move(scoreText));
    tree.BuildUpdatePill(make, layout, versionName);
    tree.BuildPopup(make, layout);
    tree.BuildGameOver(make, layout);
    return tree;
}

// The brand row at BrandY and the header row at HeaderY, between the board's edges.
void HudTree::BuildHeader(HudBuilder& make, const Layout& l, Art& art, std::string scoreText) {
    const float left = l.BoardLeft();
    const float right = l.BoardRight();
    const Vec2 brand{left + l.Px(80.0f), l.BrandY};
    const Vec2 newGame{right - l.Px(52.0f), l.BrandY};
    const Vec2 sound{right - l.Px(129.0f), l.BrandY};
    const Vec2 button{l.Px(104.0f), l.Px(30.0f)};
    // The fill sits k pixels inside the border, which shows as a ring k pixels wide.
    const float k = l.HairlinePx();
    make.Make({
        HudRow::Label("Brand", 20.0f, Palette::Text, TextAlign::Left, Bold)
            .Says("T I L E W I C K")
            .At(brand, {l.Px(160.0f), l.Px(30.0f)}),
        HudRow::Label("Fps", 10.0f, Palette::TextFaint, TextAlign::Left, Bold)
            .At({left + l.Px(80.0f), l.BrandY - l.Px(20.0f)}, {l.Px(160.0f), l.Px(14.0f)})
            .Hidden()
            .Into(&Fps),
        HudRow::Panel("NewGameBorder", l.RoundPx(10.0f), Palette::BoardBorder).At(newGame, button),
        HudRow::Panel("NewGameFill", l.RoundPx(9.0f), Palette::Bg)
            .At(newGame, {l.Px(104.0f) - 2.0f * k, l.Px(30.0f) - 2.0f * k}),
        HudRow::Label("NewGame", 11.0f, Palette::TextDim, TextAlign::Center, Bold)
            .Says("NEW GAME")
            .At(newGame, button),
    });

    SoundOnSprite = art.SpeakerIcon(l.RoundPx(30.0f), true);
    SoundOffSprite = art.SpeakerIcon(l.RoundPx(30.0f), false);
    // One small rounded dot shared by the three pips, 9 dp apart; pip 2 sits against the board's right
    // edge.
    const int32_t pipRadius = std::max(1, l.RoundPx(3.0f));
    const auto pip = [&](int32_t i) {
        const float steps = static_cast<float>(2 - i);
        return HudRow::Panel("ComboPip", pipRadius, Palette::TextFaint)
            .At({right - l.Px(3.0f) - l.Px(9.0f) * steps, l.HeaderY - l.Px(27.0f)}, {l.Px(6.0f), l.Px(6.0f)})
            .Disabled()
            .Into(&Pips[static_cast<size_t>(i)]);
    };
    make.Make({
        HudRow::Image("Sound", SoundOnSprite, Palette::TextDim)
            .At(sound, {l.Px(30.0f), l.Px(30.0f)})
            .Into(&SoundIcon),
        HudRow::Label("BestLabel", 11.0f, Palette::TextFaint, TextAlign::Left, Bold)
            .Says("BEST")
            .At({left + l.Px(60.0f), l.HeaderY + l.Px(13.0f)}, {l.Px(120.0f), l.Px(16.0f)}),
        HudRow::Label("Best", 18.0f, Palette::TextDim, TextAlign::Left, Bold)
            .At({left + l.Px(60.0f), l.HeaderY - l.Px(9.0f)}, {l.Px(120.0f), l.Px(24.0f)})
            .Into(&Best),
        HudRow::Label("ComboLabel", 11.0f, Palette::TextFaint, TextAlign::Right, Bold)
            .Says("COMBO")
            .At({right - l.Px(60.0f), l.HeaderY + l.Px(13.0f)}, {l.Px(120.0f), l.Px(16.0f)}),
        HudRow::Label("Combo", 18.0f, Palette::TextDim, TextAlign::Right, Bold)
            .At({right - l.Px(60.0f), l.HeaderY - l.Px(9.0f)}, {l.Px(120.0f), l.Px(24.0f)})
            .Into(&Combo),
        pip(0),
        pip(1),
        pip(2),
        HudRow::Label("Score", 46.0f, Palette::Text, TextAlign::Center, Bold)
            .Says(std::move(scoreText))
            .At({l.CenterX, l.HeaderY}, {0.6f * l.BoardSize, l.Px(60.0f)})
            .Into(&Score),
    });

    // The title, and the two buttons grown by 6 dp left and right and 12 dp up and down.
    BrandRect = RectAround(brand, {l.Px(160.0f), l.Px(44.0f)});
    NewGameRect = RectAround(newGame, {l.Px(116.0f), l.Px(54.0f)});
    SoundRect = RectAround(sound, {l.Px(44.0f), l.Px(54.0f)});
}

// The pill 22 dp below the tray, at most 320 dp wide, and the version 12 dp above the safe area's bottom.
void HudTree::BuildUpdatePill(HudBuilder& make, const Layout& l, std::string_view versionName) {
    const float w = std::min(l.BoardSize, l.Px(320.0f));
    const Vec2 center{l.CenterX, l.TrayBottom() - l.Px(22.0f)};
    const int32_t radius = l.RoundPx(17.0f);
    make.Make({
        HudRow::Node("UpdatePill").At(center, {w, l.Px(34.0f)}).Hidden().Into(&UpdatePill),
        HudRow::Panel("Border", radius, Palette::Accent).Under(UpdatePill).Stretched(0.0f),
        HudRow::Panel("Fill", radius, Palette::BgAccent)
            .Under(UpdatePill)
            .Stretched(static_cast<float>(std::max(1, l.RoundPx(1.5f)))),
        HudRow::Label("UpdateText", 12.0f, Palette::Accent, TextAlign::Center, Bold)
            .Under(UpdatePill)
            .Stretched(0.0f)
            .Into(&UpdateText),
        HudRow::Label("Version", 10.0f, Palette::WithAlpha(Palette::TextFaint, 0.8f), TextAlign::Center,
                      Normal)
            .Says(HudText::Version(versionName))
            .At({l.CenterX, l.Safe.Y + l.Px(12.0f)}, {l.Px(200.0f), l.Px(14.0f)}),
    });
    UpdateRect = RectAround(center, {w + l.Px(16.0f), l.Px(54.0f)});
}

// The popup covers the board; its three lines are placed from its centre.
void HudTree::BuildPopup(HudBuilder& make, const Layout& l) {
    make.Make({
        HudRow::Node("Popup").At(l.BoardCenter, {l.BoardSize, l.BoardSize}).Hidden().Into(&Popup),
        HudRow::Label("Praise", 38.0f, Palette::Text, TextAlign::Center, Bold)
            .Under(Popup)
            .Shadow(l.Px(3.0f))
            .Local({0.0f, l.Px(26.0f)}, {l.BoardSize, l.Px(50.0f)})
            .Into(&Praise),
        HudRow::Label("Points", 26.0f, Palette::Accent, TextAlign::Center, Bold)
            .Under(Popup)
            .Shadow(l.Px(2.0f))
            .Local({0.0f, -l.Px(14.0f)}, {l.BoardSize, l.Px(36.0f)})
            .Into(&Points),
        HudRow::Label("ComboLine", 16.0f, Palette::Success, TextAlign::Center, Bold)
            .Under(Popup)
            .Shadow(l.Px(2.0f))
            .Local({0.0f, -l.Px(44.0f)}, {l.BoardSize, l.Px(24.0f)})
            .Into(&ComboLine),
    });
}

// The dimming layer and the card centred in the safe area, at most 360 dp wide; the card's rows are
// placed from its centre, h = half its height.
void HudTree::BuildGameOver(HudBuilder& make, const Layout& l) {
    const float cw = std::min(l.BoardSize, l.Px(360.0f));
    const float ch = l.Px(330.0f);
    const float h = ch / 2.0f;
    const Vec2 cardCenter{l.CenterX, l.SafeCenterY()};
    const int32_t cardRadius = l.RoundPx(26.0f);
    const Vec2 playOffset{0.0f, h - l.Px(240.0f)};
    const Vec2 playSize{l.Px(190.0f), l.Px(52.0f)};
    // Three statistic columns a third of the card wide each, centred at -cw / 3, 0 and cw / 3: a caption
    // and the value under it.
    const float third = cw / 3.0f;
    const float statY = h - l.Px(168.0f);
    const auto caption = [&](std::string name, std::string text, Vec2 position) {
        return HudRow::Label(std::move(name), 10.0f, Palette::TextFaint, TextAlign::Center, Bold)
            .Under(Card)
            .Says(std::move(text))
            .Local(position + Vec2{0.0f, l.Px(12.0f)}, {third, l.Px(14.0f)});
    };
    const auto value = [&](std::string name, Vec2 position, platform::UiLabel** keep) {
        return HudRow::Label(std::move(name), 20.0f, Palette::TextDim, TextAlign::Center, Bold)
            .Under(Card)
            .Local(position + Vec2{0.0f, -l.Px(10.0f)}, {third, l.Px(26.0f)})
            .Into(keep);
    };
    const Vec2 best{-cw / 3.0f, statY};
    const Vec2 lines{0.0f, statY};
    const Vec2 games{cw / 3.0f, statY};
    make.Make({
        HudRow::Node("GameOver").Stretched(0.0f).Hidden().Into(&GameOver),
        HudRow::Image("Dim", nullptr, Palette::Overlay).Under(GameOver).Stretched(0.0f),
        HudRow::Node("Card").Under(GameOver).At(cardCenter, {cw, ch}).Into(&Card),
        HudRow::Panel("CardBorder", cardRadius, Palette::BoardBorder).Under(Card).Stretched(0.0f),
        HudRow::Panel("CardFill", cardRadius, Palette::BgAccent).Under(Card).Stretched(l.HairlinePx()),
        HudRow::Label("Title", 15.0f, Palette::TextDim, TextAlign::Center, Bold)
            .Under(Card)
            .Says("NO MOVES LEFT")
            .Local({0.0f, h - l.Px(40.0f)}, {cw, l.Px(22.0f)}),
        HudRow::Label("NewBest", 13.0f, Palette::Accent, TextAlign::Center, Bold)
            .Under(Card)
            .Says("NEW BEST")
            .Local({0.0f, h - l.Px(64.0f)}, {cw, l.Px(18.0f)})
            .Into(&OverNewBest),
        HudRow::Label("Score", 58.0f, Palette::Text, TextAlign::Center, Bold)
            .Under(Card)
            .Local({0.0f, h - l.Px(110.0f)}, {cw, l.Px(70.0f)})
            .Into(&OverScore),
        caption("BestLabel", "BEST", best),
        value("Best", best, &OverBest),
        caption("LinesLabel", "LINES", lines),
        value("Lines", lines, &OverLines),
        caption("GamesLabel", "GAMES", games),
        value("Games", games, &OverGames),
        HudRow::Panel("PlayAgain", l.RoundPx(16.0f), Palette::Accent).Under(Card).Local(playOffset, playSize),
        HudRow::Label("PlayAgainText", 17.0f, Palette::AccentInk, TextAlign::Center, Bold)
            .Under(Card)
            .Says("Play again")
            .Local(playOffset, playSize),
        HudRow::Label("Footnote", 12.0f, Palette::TextFaint, TextAlign::Center, Normal)
            .Under(Card)
            .Says("No ads. No timers. No nonsense.")
            .Local({0.0f, h - l.Px(296.0f)}, {cw, l.Px(20.0f)}),
    });
    // The button grown by 8 dp on every side.
    PlayAgainRect =
        RectAround(cardCenter + playOffset, {l.Px(190.0f) + l.Px(16.0f), l.Px(52.0f) + l.Px(16.0f)});
}

}  // namespace tilewick
