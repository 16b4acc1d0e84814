#include "game/StatsStore.h"

#include "platform/Services.h"

namespace tilewick::StatsStore {
namespace {

platform::Preferences& Prefs() {
    return *platform::Services::Current().Prefs;
}

// The full keys are spelled out in the header; they must stay the prefix plus the field's name.
static_assert(BestKey.substr(0, Prefix.size()) == Prefix && GamesKey.substr(0, Prefix.size()) == Prefix &&
              TotalLinesKey.substr(0, Prefix.size()) == Prefix &&
              BestComboKey.substr(0, Prefix.size()) == Prefix);

// The four keys, each with default 0, in the order best, games, totalLines, bestCombo.
Stats Read(const platform::Preferences& prefs) {
    const int32_t best = prefs.GetInt(BestKey, 0);
    const int32_t games = prefs.GetInt(GamesKey, 0);
    const int32_t totalLines = prefs.GetInt(TotalLinesKey, 0);
    const int32_t bestCombo = prefs.GetInt(BestComboKey, 0);
    return Stats(best, games, totalLines, bestCombo);
}

void Write(platform::Preferences& prefs, const Stats& stats) {
    prefs.SetInt(BestKey, stats.Best);
    prefs.SetInt(GamesKey, stats.Games);
    prefs.SetInt(TotalLinesKey, stats.TotalLines);
    prefs.SetInt(BestComboKey, stats.BestCombo);
}

}  // namespace

Stats Load() {
    return Read(Prefs());
}

void Save(const Stats& stats) {
    platform::Preferences& prefs = Prefs();
    Write(prefs, stats);
    // A failed flush keeps the previous file (and warns once); the game carries on with its own copy.
    (void)prefs.Flush();
}

RecordedGame RecordGame(int32_t score, int32_t lines, int32_t bestCombo) {
    platform::Preferences& prefs = Prefs();
    RecordedGame recorded;
    // Differences, not values: a write that fails leaves them to go on top of what is kept next time.
    (void)prefs.Update([&](platform::Preferences& now) {
        recorded.Before = Read(now);
        now.RaiseInt(BestKey, score);
        now.AddInt(GamesKey, 1);
        now.AddInt(TotalLinesKey, lines);
        now.RaiseInt(BestComboKey, bestCombo);
    });
    recorded.After = Read(prefs);
    return recorded;
}

bool SoundOn() {
    return Prefs().GetInt(SoundKey, 1) != 0;
}

void SetSoundOn(bool on) {
    platform::Preferences& prefs = Prefs();
    prefs.SetInt(SoundKey, on ? 1 : 0);
    (void)prefs.Flush();
}

}  // namespace tilewick::StatsStore
