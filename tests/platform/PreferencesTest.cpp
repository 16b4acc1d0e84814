#include "platform/Preferences.h"

#include "tests/platform/ServicesTempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

namespace tilewick::platform {
namespace {

using test::ServicesTempFolder;

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs `body` in a child process and waits for it to exit normally.
template <typename Body>
void InChild(Body body) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(PreferencesTest, ValuesSurviveANewProcess) {
    ServicesTempFolder folder;
    const std::filesystem::path store = folder / "nested" / "prefs";
    InChild([&] {
        Preferences prefs(store);
        prefs.SetInt("tilewick.stats.best", 12345);
        prefs.SetInt("tilewick.stats.bestCombo", -7);
        prefs.SetInt("tilewick.sound", 0);
        prefs.SetInt("min", INT32_MIN);
        prefs.SetInt("max", INT32_MAX);
        prefs.SetInt("odd=key%\nwith\tcontrols", 5);
        prefs.SetInt("", 9);
        if (!prefs.Flush()) _exit(1);
    });
    Preferences prefs(store);
    EXPECT_EQ(prefs.GetInt("tilewick.stats.best", 0), 12345);
    EXPECT_EQ(prefs.GetInt("tilewick.stats.bestCombo", 0), -7);
    EXPECT_EQ(prefs.GetInt("tilewick.sound", 1), 0);
    EXPECT_EQ(prefs.GetInt("min", 0), INT32_MIN);
    EXPECT_EQ(prefs.GetInt("max", 0), INT32_MAX);
    EXPECT_EQ(prefs.GetInt("odd=key%\nwith\tcontrols", 0), 5);
    EXPECT_EQ(prefs.GetInt("", 0), 9);
    EXPECT_EQ(prefs.GetInt("tilewick.stats.Best", -1), -1) << "keys are case-sensitive";
    EXPECT_FALSE(prefs.HasKey("tilewick.stats.games"));
}

TEST(PreferencesTest, ChangesStayInMemoryUntilFlush) {
    ServicesTempFolder folder;
    Preferences prefs(folder.Path());
    prefs.SetInt("a", 1);
    EXPECT_EQ(Preferences(folder.Path()).GetInt("a", -1), -1);
    ASSERT_TRUE(prefs.Flush());
    prefs.SetInt("a", 2);
    EXPECT_EQ(Preferences(folder.Path()).GetInt("a", -1), 1);
}

TEST(PreferencesTest, DamagedFilesReadAsEmptyAndTheNextFlushRepairsThem) {
    ServicesTempFolder folder;
    {
        Preferences prefs(folder.Path());
        prefs.SetInt("tilewick.stats.best", 4321);
        prefs.SetInt("tilewick.stats.games", 17);
        ASSERT_TRUE(prefs.Flush());
    }
    const std::filesystem::path path = folder / std::string(Preferences::FileName);
    const std::string good = ReadAll(path);
    ASSERT_FALSE(good.empty());

    std::string flipped = good;
    flipped[flipped.size() - 3] = flipped[flipped.size() - 3] == '1' ? '2' : '1';
    std::string wrongHeader = good;
    wrongHeader[0] = 'T';
    static constexpr char Garbage[] =
        "\x7f"
        "ELF\x02\x01\x01\0\0\0garbage\n\n==\n";
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"empty", ""},
        {"cut after the header", good.substr(0, good.find('\n') + 1)},
        {"cut inside an entry", good.substr(0, good.size() - 4)},
        {"last newline missing", good.substr(0, good.size() - 1)},
        {"a digit changed", flipped},
        {"another header", wrongHeader},
        {"garbage", std::string(Garbage, sizeof Garbage - 1)},
        {"text without a header", "tilewick.stats.best=4321\n"},
        {"binary zeros", std::string(4096, '\0')},
    };
    for (const auto& [what, bytes] : damaged) {
        WriteAll(path, bytes);
        Preferences prefs(folder.Path());
        EXPECT_EQ(prefs.GetInt("tilewick.stats.best", -1), -1) << what;
        EXPECT_EQ(prefs.GetInt("tilewick.stats.games", -1), -1) << what;
        prefs.SetInt("tilewick.stats.best", 99);
        ASSERT_TRUE(prefs.Flush()) << what;
        EXPECT_EQ(Preferences(folder.Path()).GetInt("tilewick.stats.best", -1), 99) << what;
    }
}

TEST(PreferencesTest, AProcessKilledDuringFlushLeavesTheOldOrTheNewStore) {
    ServicesTempFolder folder;
    // Stores big enough that a write takes several system calls, distinct in every key.
    auto fill = [](Preferences& prefs, int32_t value) {
        for (int i = 0; i < 20000; ++i) prefs.SetInt("tilewick.key." + std::to_string(i), value);
    };
    {
        Preferences prefs(folder.Path());
        fill(prefs, 0);
        ASSERT_TRUE(prefs.Flush());
    }
    for (int round = 0; round < 12; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Preferences prefs(folder.Path());
            const char go = 'g';
            if (write(ready[1], &go, 1) != 1) _exit(1);
            for (int32_t value = 1;; ++value) {
                fill(prefs, value);
                prefs.Flush();
            }
        }
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        close(ready[1]);
        usleep(static_cast<useconds_t>(2000 + round * 3700));  // a different moment of a flush each round
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        Preferences prefs(folder.Path());
        const int32_t first = prefs.GetInt("tilewick.key.0", -1);
        ASSERT_GE(first, 0) << "round " << round << ": the store was lost";
        for (int i = 0; i < 20000; i += 997) {
            ASSERT_EQ(prefs.GetInt("tilewick.key." + std::to_string(i), -1), first)
                << "round " << round << ": a mix of two stores";
        }
    }
}

TEST(PreferencesTest, ALeftOverTemporaryFileIsIgnored) {
    ServicesTempFolder folder;
    {
        Preferences prefs(folder.Path());
        prefs.SetInt("a", 1);
        ASSERT_TRUE(prefs.Flush());
    }
    const std::filesystem::path path = folder / std::string(Preferences::FileName);
    const std::string good = ReadAll(path);
    WriteAll(path.string() + ".tmp", good.substr(0, good.size() / 2));
    Preferences prefs(folder.Path());
    EXPECT_EQ(prefs.GetInt("a", -1), 1);
    prefs.SetInt("a", 2);
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(Preferences(folder.Path()).GetInt("a", -1), 2);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

TEST(PreferencesTest, AFolderThatCannotBeMadeFailsTheFlushQuietly) {
    ServicesTempFolder folder;
    WriteAll(folder / "file", "x");
    Preferences prefs(folder / "file" / "prefs");
    prefs.SetInt("a", 1);
    EXPECT_FALSE(prefs.Flush());
    EXPECT_EQ(prefs.GetInt("a", 0), 1);
}

}  // namespace
}  // namespace tilewick::platform

namespace tilewick::platform {
namespace {

// A storage kept in a string that another store can open, and that can be told to refuse writes.
class MemoryStorage final : public PreferenceStorage {
public:
    explicit MemoryStorage(std::optional<std::string>& kept, bool refuse = false)
        : _kept(kept), _refuse(refuse) {}
    std::optional<std::string> Load() override { return _kept; }
    bool Save(std::string_view text) override {
        if (_refuse) return false;
        _kept = std::string(text);
        return true;
    }

private:
    std::optional<std::string>& _kept;
    bool _refuse;
};

TEST(PreferencesTest, AnyStorageKeepsTheStoreAndARefusedSaveKeepsThePreviousOne) {
    std::optional<std::string> kept;
    {
        Preferences prefs(std::make_unique<MemoryStorage>(kept));
        EXPECT_EQ(prefs.GetInt("tilewick.sound", 1), 1) << "nothing kept yet";
        prefs.SetInt("tilewick.sound", 0);
        prefs.SetInt("key with = and %", -7);
        ASSERT_TRUE(prefs.Flush());
    }
    ASSERT_TRUE(kept.has_value());
    const std::string saved = *kept;
    {
        Preferences prefs(std::make_unique<MemoryStorage>(kept, true));
        EXPECT_EQ(prefs.GetInt("key with = and %", 0), -7);
        prefs.SetInt("tilewick.sound", 1);
        EXPECT_FALSE(prefs.Flush());
        EXPECT_EQ(prefs.GetInt("tilewick.sound", -1), 1) << "the change stays in memory";
    }
    EXPECT_EQ(kept, saved);
    kept = "not a store";
    EXPECT_FALSE(Preferences(std::make_unique<MemoryStorage>(kept)).HasKey("tilewick.sound"));
}

}  // namespace
}  // namespace tilewick::platform
