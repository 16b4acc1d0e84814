#include "game/HudWarmup.h"

#include <initializer_list>
#include <string>

#include "platform/UiLabel.h"

namespace tilewick::HudWarmup {
namespace {

void Add(platform::TextWarmup& warmup, const platform::UiLabel* label, std::string_view text) {
    if (label) warmup.Add(label->Font(), label->Bold(), label->FontSize(), text);
}

// Each label's own text, hidden ones too.
void AddOwnTexts(platform::TextWarmup& warmup, const platform::UiNode& node) {
    if (const auto* label = dynamic_cast<const platform::UiLabel*>(&node)) Add(warmup, label, label->Text());
    for (size_t i = 0; i < node.ChildCount(); ++i) AddOwnTexts(warmup, node.Child(i));
}

}  // namespace

void Queue(const HudTree& tree, platform::TextWarmup& warmup, HudText::Grouping grouped,
           std::string_view versionName) {
    warmup.Replace();
    if (!tree.Content) return;
    const std::string digits = grouped(EveryDigit);
    Add(warmup, tree.Score, digits);
    for (std::string_view praise : HudText::Praise) Add(warmup, tree.Praise, praise);
    Add(warmup, tree.Praise, HudText::PraiseLine(1, true));
    Add(warmup, tree.Points, HudText::PointsLine(EveryDigit, grouped));
    Add(warmup, tree.ComboLine, HudText::ComboLine(EveryDigit, EveryDigit, grouped));
    Add(warmup, tree.Combo, HudText::ComboReadout(0));
    Add(warmup, tree.Combo, HudText::ComboReadout(EveryDigit));
    Add(warmup, tree.Best, digits);
    for (const platform::UiLabel* value : {tree.OverScore, tree.OverBest, tree.OverLines, tree.OverGames})
        Add(warmup, value, digits);
    AddOwnTexts(warmup, *tree.Content);
    for (int32_t state = 0; state <= static_cast<int32_t>(UpdateState::Installing); ++state)
        if (const auto pill = HudText::UpdatePill(static_cast<UpdateState>(state), 1.0f, versionName))
            Add(warmup, tree.UpdateText, *pill);
    Add(warmup, tree.UpdateText, digits);
    Add(warmup, tree.Fps, HudText::FpsLine(EveryDigit, EveryDigit));
}

}  // namespace tilewick::HudWarmup
