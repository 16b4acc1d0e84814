#pragma once

#include "game/Stats.h"

#include <string_view>

namespace tilewick {

// The only game data kept between runs: the lifetime statistics and the sound switch, in the
// platform's preferences (Services::Current().Prefs). An absent key reads as its default; stored
// values are used as they are, without range checks.
// Threads: main thread only.
namespace StatsStore {

inline constexpr std::string_view Prefix = "tilewick.stats.";
inline constexpr std::string_view BestKey = "tilewick.stats.best";
inline constexpr std::string_view GamesKey = "tilewick.stats.games";
inline constexpr std::string_view TotalLinesKey = "tilewick.stats.totalLines";
inline constexpr std::string_view BestComboKey = "tilewick.stats.bestCombo";
// Outside the statistics prefix: 1 on, 0 off; any other stored value reads as on.
inline constexpr std::string_view SoundKey = "tilewick.sound";

// The stored statistics, each field 0 when absent.
Stats Load();
// Stores the four fields and flushes the preferences; the only moment statistics are written
// (once per finished game).
void Save(const Stats& stats);

// True unless the stored switch is 0; on when absent.
bool SoundOn();
// Stores exactly 1 or 0 and flushes at once.
void SetSoundOn(bool on);

}  // namespace StatsStore
}  // namespace tilewick
