#pragma once

#include "game/Stats.h"

#include <cstdint>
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
// Stores the four fields and flushes the preferences.
void Save(const Stats& stats);

// The record around one finished game.
struct RecordedGame {
    Stats Before;  // what was kept when the game was added, which may hold games of another copy
    Stats After;   // the same with the game added
};
// Adds a finished game of that final score, lines and best combo to the statistics kept at this
// moment, with no other copy of the game on the same data folder writing in between: one more game,
// the lines added, the best score and the best combo raised to the game's. Counts at the top of their
// range stay there. The only moment the game writes statistics (once per finished game). When the
// preferences cannot be written, the game is added to the values in memory and play goes on with them;
// a later write that succeeds adds it to what is kept then, so no game of either copy is lost.
RecordedGame RecordGame(int32_t score, int32_t lines, int32_t bestCombo);

// True unless the stored switch is 0; on when absent.
bool SoundOn();
// Stores exactly 1 or 0 and flushes at once. Between two copies of the game on one data folder the
// later switch wins; the flush leaves what the other copy stored under other keys as it is.
void SetSoundOn(bool on);

}  // namespace StatsStore
}  // namespace tilewick
