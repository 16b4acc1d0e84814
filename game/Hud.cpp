#include "game/Hud.h"

#include <string>
#include <utility>

#include "game/Art.h"
#include "game/HudText.h"
#include "game/HudWarmup.h"
#include "game/Palette.h"
#include "platform/AppInfo.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/UiCanvas.h"
#include "platform/UiImage.h"

namespace tilewick {

Hud::Hud(platform::SceneObject& parent) : _scene(&parent.Scene()) {
    platform::SceneObject& object = parent.CreateChild("Hud");
    auto& canvas = object.AddComponent<platform::UiCanvas>();
    canvas.SetSortingOrder(LayerOrder);
    canvas.SetReferencePixelsPerUnit(Art::UiPixelsPerUnit);
    _canvas = &canvas.Root();
    _font = &platform::Font::Default();
    if (platform::Services::Installed())
        _versionName = std::string(platform::Services::Current().Info->VersionName());
}

void Hud::Apply(const Layout& layout, Art& art) {
    _layout = layout;
    if (_tree.Content) _tree.Content->Destroy();
    _tree = HudTree::Build(*_canvas, _layout, art, *_font, Grouped(_roll.Target()), _versionName);
    HudWarmup::Queue(_tree, _scene->Warmup(), &Grouped, _versionName);
    _popup.Stop();
    _cardFade.Stop();
}

void Hud::SetScore(int32_t score, bool roll) {
    if (roll) {
        _roll.RollTo(score);
        _pulse.Start();
        return;
    }
    _roll.Show(score);
    if (_tree.Score) _tree.Score->SetText(Grouped(score));
}

void Hud::SetBest(int32_t best) {
    if (_tree.Best) _tree.Best->SetText(Grouped(best));
}

void Hud::SetCombo(int32_t combo, int32_t movesLeft) {
    if (!_tree.Combo) return;
    _tree.Combo->SetText(HudText::ComboReadout(combo));
    _tree.Combo->SetColor(combo < 2 ? Palette::TextDim : Palette::Accent);
    // The live pips are the rightmost movesLeft ones; the last surviving move shows as a warning.
    for (int32_t i = 0; i < static_cast<int32_t>(_tree.Pips.size()); ++i) {
        platform::UiImage& pip = *_tree.Pips[static_cast<size_t>(i)];
        pip.SetEnabled(combo > 0);
        if (i < 3 - movesLeft)
            pip.SetColor(Palette::WithAlpha(Palette::TextFaint, 0.5f));
        else if (movesLeft == 1)
            pip.SetColor(Palette::Blocks[0]);
        else
            pip.SetColor(Palette::Accent);
    }
}

void Hud::SetSound(bool on) {
    if (!_tree.SoundIcon) return;
    _tree.SoundIcon->SetSprite(on ? _tree.SoundOnSprite : _tree.SoundOffSprite);
    _tree.SoundIcon->SetColor(on ? Palette::TextDim : Palette::TextFaint);
}

void Hud::ToggleFps() {
    if (_tree.Fps) _tree.Fps->SetActive(!_tree.Fps->Active());
}

bool Hud::FpsShown() const {
    return _tree.Fps && _tree.Fps->Active();
}

void Hud::SetFps(std::string text) {
    if (_tree.Fps) _tree.Fps->SetText(std::move(text));
}

void Hud::SetUpdate(UpdateState state, float progress, std::string_view version) {
    std::optional<std::string> text = HudText::UpdatePill(state, progress, version);
    if (!_tree.UpdatePill) return;
    // A hidden pill keeps its last text.
    if (text) _tree.UpdateText->SetText(std::move(*text));
    _tree.UpdatePill->SetActive(text.has_value());
}

bool Hud::UpdateShown() const {
    return _tree.UpdatePill && _tree.UpdatePill->Active();
}

void Hud::ShowMove(const core::MoveResult& move) {
    const int32_t lines = move.Clears ? move.Clears->Lines() : 0;
    if (lines <= 0 || !_tree.Popup) return;
    // The colour is set every time, so a normal praise after an all-clear is white again.
    _tree.Praise->SetText(std::string(HudText::PraiseLine(lines, move.AllClear)));
    _tree.Praise->SetColor(move.AllClear ? Palette::Accent : Palette::Text);
    _tree.Points->SetText(HudText::PointsLine(move.Score.Total, &Grouped));
    _tree.ComboLine->SetText(HudText::ComboLine(move.Score.Multiplier, move.Score.ClearBase, &Grouped));
    _tree.Popup->SetActive(true);
    _popup.Start();
    DrawPopup();
}

void Hud::DrawPopup() {
    const PopupMotion::Pose pose = _popup.Now();
    _tree.Popup->SetAnchoredPosition(
        {_layout.BoardCenter.X, _layout.BoardCenter.Y + pose.OffsetDp * _layout.Dp});
    _tree.Popup->SetLocalScale({pose.Scale, pose.Scale, 1.0f});
    SetAlpha(*_tree.Praise, pose.Alpha);
    SetAlpha(*_tree.Points, pose.Alpha);
    SetAlpha(*_tree.ComboLine, pose.Alpha);
}

void Hud::ShowGameOver(int32_t score, int32_t lines, const Stats& stats, bool isNewBest) {
    if (!_tree.GameOver) return;
    _tree.OverScore->SetText(Grouped(score));
    _tree.OverNewBest->SetActive(isNewBest);
    _tree.OverBest->SetText(Grouped(stats.Best));
    _tree.OverLines->SetText(Grouped(lines));
    _tree.OverGames->SetText(Grouped(stats.Games));
    _tree.GameOver->SetActive(true);
    _tree.GameOver->SetGroupAlpha(0.0f);
    _cardFade.Start();
}

void Hud::HideGameOver() {
    if (_tree.GameOver) _tree.GameOver->SetActive(false);
    _cardFade.Stop();
}

bool Hud::GameOverShown() const {
    return _tree.GameOver && _tree.GameOver->Active();
}

bool Hud::GameOverReady() const {
    return GameOverShown() && _cardFade.Ready();
}

void Hud::Tick(float dt) {
    if (const std::optional<int64_t> shown = _roll.Tick(dt); shown && _tree.Score)
        _tree.Score->SetText(Grouped(*shown));
    if (const std::optional<float> s = _pulse.Tick(dt); s && _tree.Score)
        _tree.Score->SetLocalScale({*s, *s, 1.0f});
    if (_popup.Running()) {
        _popup.Tick(dt);
        if (_popup.Running()) {
            DrawPopup();
        } else {
            _tree.Popup->SetActive(false);
        }
    }
    if (_cardFade.Running()) {
        _cardFade.Tick(dt);
        _tree.GameOver->SetGroupAlpha(_cardFade.Alpha());
        const float s = _cardFade.Scale();
        _tree.Card->SetLocalScale({s, s, 1.0f});
    }
}

bool Hud::Animating() const {
    return _roll.Rolling() || _pulse.Running() || _popup.Running() || _cardFade.Moving();
}

void Hud::SetAlpha(platform::UiLabel& label, float alpha) {
    label.SetColor(label.Color().WithAlpha(alpha));
}

std::string Hud::Grouped(int64_t value) {
    if (platform::Services::Installed()) return platform::Services::Current().Info->GroupDigits(value);
    return platform::AppInfo::GroupDigits(value, ",", "\3");
}

}  // namespace tilewick
