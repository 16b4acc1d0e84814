#include "game/StatsStore.h"

#include "platform/Services.h"
#include "platform/desktop/DesktopStartup.h"

#include "tests/platform/BlockedStore.h"
#include "tests/support/RunningChildren.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace tilewick {

// A failed comparison shows the fields, not the bytes.
void PrintTo(const Stats& stats, std::ostream* out) {
    *out << "Stats(best " << stats.Best << ", games " << stats.Games << ", lines " << stats.TotalLines
         << ", best combo " << stats.BestCombo << ")";
}

namespace {

using platform::Preferences;
using platform::Services;

// Preferences in a temporary folder, opened afresh as a new run of the game would.
class StatsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Reopen(); }

    void Reopen() { _services->Prefs = std::make_unique<Preferences>(_folder.Path()); }

    // Starts a copy of the game that records `rounds` games with the racer's scores for `id`.
    void StartRacer(tilewick::testing::RunningChildren& copies, const char* id, int32_t rounds) {
        const std::string count = std::to_string(rounds);
        const std::string folder = _folder.Path().string();
        char* const argv[] = {const_cast<char*>(TILEWICK_STATS_STORE_RACER_PATH),
                              const_cast<char*>(folder.c_str()), const_cast<char*>(id),
                              const_cast<char*>(count.c_str()), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ), 0);
        copies.Add(pid);
    }

    tilewick::testing::TempFolder _folder;
    platform::InstalledServices _services;
};

TEST_F(StatsStoreTest, AFirstRunHasNoStatisticsAndSoundOn) {
    EXPECT_EQ(StatsStore::Load(), Stats(0, 0, 0, 0));
    EXPECT_TRUE(StatsStore::SoundOn());
}

TEST_F(StatsStoreTest, StatisticsAndTheSoundSwitchSurviveANewProcess) {
    const Stats saved(12345, 7, 89, 4);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The other process: a run of the game that ends a game and switches sound off.
        Reopen();
        StatsStore::Save(saved);
        StatsStore::SetSoundOn(false);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    Reopen();
    EXPECT_EQ(StatsStore::Load(), saved);
    EXPECT_FALSE(StatsStore::SoundOn());
    EXPECT_EQ(_services->Prefs->GetInt("tilewick.stats.best", -9), 12345);
    EXPECT_EQ(_services->Prefs->GetInt("tilewick.stats.games", -9), 7);
    EXPECT_EQ(_services->Prefs->GetInt("tilewick.stats.totalLines", -9), 89);
    EXPECT_EQ(_services->Prefs->GetInt("tilewick.stats.bestCombo", -9), 4);

    StatsStore::SetSoundOn(true);
    Reopen();
    EXPECT_TRUE(StatsStore::SoundOn());
}

TEST_F(StatsStoreTest, OnlyAStoredZeroSwitchesSoundOff) {
    const std::vector<std::pair<int32_t, bool>> cases = {{1, true}, {0, false}, {2, true}, {-1, true}};
    for (const auto& [stored, on] : cases) {
        _services->Prefs->SetInt("tilewick.sound", stored);
        EXPECT_EQ(StatsStore::SoundOn(), on) << stored;
    }
    for (const bool on : {true, false}) {
        _services->Prefs->SetInt("tilewick.sound", 5);
        StatsStore::SetSoundOn(on);
        Reopen();
        EXPECT_EQ(_services->Prefs->GetInt("tilewick.sound", -9), on ? 1 : 0)
            << "written and flushed at once";
    }
}

TEST_F(StatsStoreTest, ValuesAreKeptAsStoredAndKeysAreCaseSensitive) {
    _services->Prefs->SetInt("tilewick.stats.best", -5);
    _services->Prefs->SetInt("tilewick.stats.totalLines", INT32_MAX);
    _services->Prefs->SetInt("tilewick.stats.totallines", 3);
    _services->Prefs->SetInt("tilewick.stats.BestCombo", 3);
    EXPECT_EQ(StatsStore::Load(), Stats(-5, 0, INT32_MAX, 0));
}

TEST_F(StatsStoreTest, ARecordedGameStartsFromWhatIsStoredNowAndKeepsTheOtherKeys) {
    StatsStore::SetSoundOn(true);
    {
        // Another copy of the game, started later, finishes a game and switches the sound off.
        Preferences other(_folder.Path());
        other.SetInt(StatsStore::GamesKey, 4);
        other.SetInt(StatsStore::BestKey, 900);
        other.SetInt(StatsStore::SoundKey, 0);
        ASSERT_TRUE(other.Flush());
    }
    const StatsStore::RecordedGame recorded = StatsStore::RecordGame(300, 2, 1);
    EXPECT_EQ(recorded.Before, Stats(900, 4, 0, 0));
    EXPECT_EQ(recorded.After, Stats(900, 5, 2, 1));
    Reopen();
    EXPECT_EQ(StatsStore::Load(), recorded.After);
    EXPECT_FALSE(StatsStore::SoundOn()) << "the other copy switched the sound last";
}

// Two real processes, each recording games and setting the sound switch in a loop, while this one keeps
// reading: every game of both is counted, and no read ever finds the store unreadable or going back.
TEST_F(StatsStoreTest, TwoCopiesOfTheGameRecordingAtOnceLoseNoGame) {
    constexpr int32_t Rounds = 150;
    tilewick::testing::RunningChildren copies;
    for (const char* id : {"1", "2"}) StartRacer(copies, id, Rounds);
    int32_t seenGames = 0;
    int lostReads = 0;
    const bool finished = tilewick::testing::WaitUntil(
        [&copies] { return !copies.AnyRunning(); },
        [&] {
            const int32_t games = Preferences(_folder.Path()).GetInt(StatsStore::GamesKey, 0);
            if (games < seenGames) ++lostReads;
            seenGames = std::max(seenGames, games);
        });
    ASSERT_TRUE(finished) << "the copies did not finish within " << tilewick::testing::WaitLimit.count()
                          << " s";
    EXPECT_TRUE(copies.AllSucceeded()) << "a copy failed to write the store";
    EXPECT_EQ(lostReads, 0) << "reads that found fewer games than an earlier read";

    Reopen();
    EXPECT_EQ(StatsStore::Load(), Stats(2000 + Rounds, 2 * Rounds, 2 * Rounds, 2));
    const int32_t sound = _services->Prefs->GetInt(StatsStore::SoundKey, -1);
    EXPECT_TRUE(sound == 0 || sound == 1) << "the switch is whichever copy wrote last, got " << sound;
}

// This process is one copy of the game; the racer is another, on the same data folder. This copy ends
// a game while the store cannot be written, the other then records three, and this copy ends one more:
// the store counts every game of both, and holds the lines of all of them and the best of each record.
TEST_F(StatsStoreTest, AGameThatCouldNotBeSavedStillAddsToWhatTheOtherCopyRecordedMeanwhile) {
    StatsStore::Save(Stats(500, 10, 40, 3));
    StatsStore::RecordedGame unsaved;
    {
        const platform::test::BlockedStore blocked(_folder.Path());
        unsaved = StatsStore::RecordGame(400, 5, 9);
    }
    EXPECT_EQ(unsaved.Before, Stats(500, 10, 40, 3));
    EXPECT_EQ(unsaved.After, Stats(500, 11, 45, 9)) << "play goes on with the game counted";
    ASSERT_EQ(Preferences(_folder.Path()).GetInt(StatsStore::GamesKey, 0), 10) << "the save did fail";

    tilewick::testing::RunningChildren other;
    StartRacer(other, "7", 3);  // scores 7001 to 7003, one line each, best combo 7
    ASSERT_TRUE(tilewick::testing::WaitUntil([&other] { return !other.AnyRunning(); }))
        << "the other copy did not finish within " << tilewick::testing::WaitLimit.count() << " s";
    ASSERT_TRUE(other.AllSucceeded()) << "the other copy failed to write the store";

    const StatsStore::RecordedGame next = StatsStore::RecordGame(9000, 6, 2);
    EXPECT_EQ(next.Before, Stats(7003, 14, 48, 9)) << "the other copy's games and this copy's unsaved one";
    EXPECT_EQ(next.After, Stats(9000, 15, 54, 9));
    Reopen();
    EXPECT_EQ(StatsStore::Load(), Stats(9000, 15, 54, 9));
}

}  // namespace
}  // namespace tilewick
