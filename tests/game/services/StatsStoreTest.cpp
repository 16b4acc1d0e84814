#include "game/StatsStore.h"

#include "platform/Services.h"

#include "tests/platform/ServicesTempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace tilewick {
namespace {

using platform::Preferences;
using platform::Services;

// Preferences in a temporary folder, opened afresh as a new run of the game would.
class StatsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Reopen(); }
    void TearDown() override { Services::Install(nullptr); }

    void Reopen() {
        _services.Prefs = std::make_unique<Preferences>(_folder.Path());
        Services::Install(&_services);
    }

    platform::test::ServicesTempFolder _folder;
    Services _services;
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
    EXPECT_EQ(_services.Prefs->GetInt("tilewick.stats.best", -9), 12345);
    EXPECT_EQ(_services.Prefs->GetInt("tilewick.stats.games", -9), 7);
    EXPECT_EQ(_services.Prefs->GetInt("tilewick.stats.totalLines", -9), 89);
    EXPECT_EQ(_services.Prefs->GetInt("tilewick.stats.bestCombo", -9), 4);

    StatsStore::SetSoundOn(true);
    Reopen();
    EXPECT_TRUE(StatsStore::SoundOn());
}

TEST_F(StatsStoreTest, OnlyAStoredZeroSwitchesSoundOff) {
    const std::vector<std::pair<int32_t, bool>> cases = {{1, true}, {0, false}, {2, true}, {-1, true}};
    for (const auto& [stored, on] : cases) {
        _services.Prefs->SetInt("tilewick.sound", stored);
        EXPECT_EQ(StatsStore::SoundOn(), on) << stored;
    }
    for (const bool on : {true, false}) {
        _services.Prefs->SetInt("tilewick.sound", 5);
        StatsStore::SetSoundOn(on);
        Reopen();
        EXPECT_EQ(_services.Prefs->GetInt("tilewick.sound", -9), on ? 1 : 0) << "written and flushed at once";
    }
}

TEST_F(StatsStoreTest, ValuesAreKeptAsStoredAndKeysAreCaseSensitive) {
    _services.Prefs->SetInt("tilewick.stats.best", -5);
    _services.Prefs->SetInt("tilewick.stats.totalLines", INT32_MAX);
    _services.Prefs->SetInt("tilewick.stats.totallines", 3);
    _services.Prefs->SetInt("tilewick.stats.BestCombo", 3);
    EXPECT_EQ(StatsStore::Load(), Stats(-5, 0, INT32_MAX, 0));
}

}  // namespace
}  // namespace tilewick
