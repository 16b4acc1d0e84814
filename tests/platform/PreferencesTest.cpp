#include "platform/Preferences.h"

#include "tests/platform/BlockedStore.h"
#include "tests/support/RunningChildren.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tilewick::platform {
namespace {

using tilewick::testing::TempFolder;

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::filesystem::path StoreIn(const std::filesystem::path& folder) {
    return folder / std::string(Preferences::FileName);
}

std::filesystem::path AsideIn(const std::filesystem::path& folder) {
    return folder / std::string(FilePreferenceStorage::UnreadableFileName);
}

// The file's identity: a write through a temporary file and a rename gives the path a new one, a
// rename elsewhere takes it along.
std::pair<dev_t, ino_t> IdentityOf(const std::filesystem::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return {0, 0};
    return {info.st_dev, info.st_ino};
}

// Keeps `values` in the store in `folder`, as an earlier run of the game would have.
void KeepEarlier(const std::filesystem::path& folder,
                 const std::vector<std::pair<std::string, int32_t>>& values) {
    Preferences earlier(folder);
    for (const auto& [key, value] : values) earlier.SetInt(key, value);
    ASSERT_TRUE(earlier.Flush());
}

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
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
    TempFolder folder;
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
    TempFolder folder;
    Preferences prefs(folder.Path());
    prefs.SetInt("a", 1);
    EXPECT_EQ(Preferences(folder.Path()).GetInt("a", -1), -1);
    ASSERT_TRUE(prefs.Flush());
    prefs.SetInt("a", 2);
    EXPECT_EQ(Preferences(folder.Path()).GetInt("a", -1), 1);
}

// A store this build cannot read is kept aside, byte for byte, before the flush that starts a new one,
// so that what it held can still be recovered from the copy; a later one takes the copy's place.
TEST(PreferencesTest, DamagedFilesReadAsEmptyAndAreKeptAsideBeforeTheNextFlushStartsANewStore) {
    TempFolder folder;
    KeepEarlier(folder.Path(), {{"tilewick.stats.best", 4321}, {"tilewick.stats.games", 17}});
    const std::filesystem::path path = StoreIn(folder.Path());
    const std::filesystem::path aside = AsideIn(folder.Path());
    const std::string good = ReadAll(path);
    ASSERT_FALSE(good.empty());

    // `text` with the characters at `at` replaced by `with`: a damage, and the edit that undoes it.
    const auto edited = [](std::string text, size_t at, std::string_view with) {
        return text.replace(at, with.size(), with);
    };
    const size_t digit = good.size() - 3;
    const std::string original(1, good[digit]);
    const std::string flipped = edited(good, digit, original == "1" ? "2" : "1");
    const std::string wrongHeader = edited(good, 0, "T");
    const size_t version = good.find("-1 ");
    ASSERT_NE(version, std::string::npos);
    const std::string laterVersion = edited(good, version, "-2 ");
    static constexpr char Garbage[] =
        "\x7f"
        "ELF\x02\x01\x01\0\0\0garbage\n\n==\n";
    struct Case {
        const char* What;
        std::string Bytes;
        // Undoes the damage, where an edit can (a person with the copy in an editor).
        std::function<std::string(const std::string&)> Repair;
    };
    const std::vector<Case> cases = {
        {"empty", "", {}},
        {"cut after the header", good.substr(0, good.find('\n') + 1), {}},
        {"cut inside an entry", good.substr(0, good.size() - 4), {}},
        {"last newline missing", good.substr(0, good.size() - 1), {}},
        {"a digit changed", flipped, [&](const std::string& t) { return edited(t, digit, original); }},
        {"another header", wrongHeader, [&](const std::string& t) { return edited(t, 0, "t"); }},
        {"a later version's store", laterVersion,
         [&](const std::string& t) { return edited(t, version, "-1 "); }},
        {"garbage", std::string(Garbage, sizeof Garbage - 1), {}},
        {"text without a header", "tilewick.stats.best=4321\n", {}},
        {"binary zeros", std::string(4096, '\0'), {}},
    };
    for (const Case& c : cases) {
        WriteAll(path, c.Bytes);
        std::vector<std::string> warnings;
        Preferences prefs(folder.Path(), [&](std::string_view w) { warnings.emplace_back(w); });
        EXPECT_EQ(prefs.GetInt("tilewick.stats.best", -1), -1) << c.What;
        EXPECT_EQ(prefs.GetInt("tilewick.stats.games", -1), -1) << c.What;
        prefs.SetInt("tilewick.stats.best", 99);
        ASSERT_TRUE(prefs.Flush()) << c.What;
        EXPECT_EQ(Preferences(folder.Path()).GetInt("tilewick.stats.best", -1), 99) << c.What;

        EXPECT_EQ(ReadAll(aside), c.Bytes) << c.What << ": not kept aside as it was";
        EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"preferences.lock", "preferences.txt",
                                                                    "preferences.unreadable.txt"}))
            << c.What << ": only the latest unreadable store is kept aside";
        ASSERT_EQ(warnings.size(), 1u) << c.What;
        EXPECT_TRUE(warnings[0].starts_with("[Tilewick] ")) << warnings[0];
        EXPECT_NE(warnings[0].find(aside.string()), std::string::npos) << warnings[0];
        if (c.Repair) {
            TempFolder recovered;
            WriteAll(StoreIn(recovered.Path()), c.Repair(ReadAll(aside)));
            const Preferences repaired(recovered.Path());
            EXPECT_EQ(repaired.GetInt("tilewick.stats.best", -1), 4321) << c.What << ": not recoverable";
            EXPECT_EQ(repaired.GetInt("tilewick.stats.games", -1), 17) << c.What << ": not recoverable";
        }
    }
}

// Two copies of the game open the same unreadable store. The first to flush keeps it aside and starts a
// new one; the second finds that new one when it writes, and adds to it instead of putting it aside too.
TEST(PreferencesTest, AnUnreadableStoreThatTwoCopiesOpenedIsKeptAsideOnce) {
    TempFolder folder;
    const std::string unreadable = "tilewick-preferences-1 0000000000000000 4\na=1\n";
    WriteAll(StoreIn(folder.Path()), unreadable);
    std::vector<std::string> warnings;
    Preferences second(folder.Path(), [&](std::string_view w) { warnings.emplace_back(w); });
    InChild([&] {
        Preferences first(folder.Path());
        first.SetInt("first", 1);
        if (!first.Flush()) _exit(1);
    });
    second.SetInt("second", 2);
    ASSERT_TRUE(second.Flush());
    EXPECT_EQ(ReadAll(AsideIn(folder.Path())), unreadable) << "the first copy's new store was put aside";
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    const Preferences now(folder.Path());
    EXPECT_EQ(now.GetInt("first", -1), 1);
    EXPECT_EQ(now.GetInt("second", -1), 2);
}

// A flush that would write the text the file holds writes nothing: the file stays the same file.
TEST(PreferencesTest, AFlushThatChangesNothingLeavesTheFileAsItIs) {
    TempFolder folder;
    KeepEarlier(folder.Path(), {{"a", 1}, {"b", 5}});
    struct Case {
        const char* What;
        void (*Change)(Preferences&);
        bool Writes;
    };
    const Case cases[] = {
        {"nothing changed", [](Preferences&) {}, false},
        {"a value set to what is kept", [](Preferences& p) { p.SetInt("a", 1); }, false},
        {"nothing added", [](Preferences& p) { p.AddInt("b", 0); }, false},
        {"raised to less than what is kept", [](Preferences& p) { p.RaiseInt("b", 3); }, false},
        {"a value changed", [](Preferences& p) { p.SetInt("a", 2); }, true},
    };
    for (const Case& c : cases) {
        const auto before = IdentityOf(StoreIn(folder.Path()));
        Preferences prefs(folder.Path());
        c.Change(prefs);
        ASSERT_TRUE(prefs.Flush()) << c.What;
        EXPECT_EQ(IdentityOf(StoreIn(folder.Path())) != before, c.Writes) << c.What;
    }
}

// While its store cannot be written, a copy of the game goes on making changes; meanwhile another
// process keeps a value of its own. The next flush that succeeds puts each change, in the order made,
// on top of what the other kept: a set value wins, an addition adds, a raise raises.
TEST(PreferencesTest, ChangesThatCouldNotBeSavedGoOnTopOfWhatIsKeptAtTheNextFlush) {
    enum class Make { Set, Add, Raise };
    struct Case {
        const char* What;
        std::optional<int32_t> Kept;                    // under "n" when the store opens (none: absent)
        std::vector<std::pair<Make, int32_t>> Changes;  // each one flushed, and failing
        std::optional<int32_t> Other;                   // what another process keeps under "n" then
        int32_t Expected;
    };
    const std::vector<Case> cases = {
        {"additions", 10, {{Make::Add, 1}, {Make::Add, 2}}, 13, 16},
        {"a raise below what the other kept", 10, {{Make::Raise, 30}}, 40, 40},
        {"a raise above it", 10, {{Make::Raise, 30}}, 20, 30},
        {"in the order made", 10, {{Make::Add, 3}, {Make::Raise, 50}, {Make::Add, 1}}, 40, 51},
        {"a value set wins", 10, {{Make::Add, 5}, {Make::Set, 7}, {Make::Add, 1}}, 40, 8},
        {"an addition stops at the top", INT32_MAX - 20, {{Make::Add, 10}}, INT32_MAX - 5, INT32_MAX},
        {"and at the bottom", 0, {{Make::Add, -10}}, INT32_MIN + 5, INT32_MIN},
        {"an absent key counts as 0", std::nullopt, {{Make::Add, 4}, {Make::Raise, 2}}, std::nullopt, 4},
        {"a raise of an absent key", std::nullopt, {{Make::Raise, -3}}, std::nullopt, 0},
        {"nothing kept by the other", 10, {{Make::Add, 2}}, std::nullopt, 12},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        KeepEarlier(folder.Path(), {{"other", 1}});
        if (c.Kept) KeepEarlier(folder.Path(), {{"n", *c.Kept}});
        Preferences prefs(folder.Path());
        {
            const test::BlockedStore blocked(folder.Path());
            for (const auto& [make, value] : c.Changes) {
                if (make == Make::Set) prefs.SetInt("n", value);
                if (make == Make::Add) prefs.AddInt("n", value);
                if (make == Make::Raise) prefs.RaiseInt("n", value);
                ASSERT_FALSE(prefs.Flush()) << c.What << ": the store could be written";
            }
        }
        if (c.Other) {
            InChild([&] {
                Preferences other(folder.Path());
                other.SetInt("n", *c.Other);
                if (!other.Flush()) _exit(1);
            });
        }
        ASSERT_TRUE(prefs.Flush()) << c.What;
        EXPECT_EQ(prefs.GetInt("n", -1), c.Expected) << c.What;
        EXPECT_EQ(Preferences(folder.Path()).GetInt("n", -1), c.Expected) << c.What;
    }
}

// The store read fine when the game started; while it runs, its file goes missing or is damaged. The
// next flush writes every value the game holds, not only the ones set since the last flush.
TEST(PreferencesTest, AStoreLostWhileRunningIsWrittenWholeByTheNextFlush) {
    struct Case {
        const char* What;
        void (*Damage)(const std::filesystem::path& store);
    };
    const Case cases[] = {
        {"deleted", [](const std::filesystem::path& store) { std::filesystem::remove(store); }},
        {"overwritten with garbage",
         [](const std::filesystem::path& store) { WriteAll(store, "garbage\n"); }},
        {"cut short",
         [](const std::filesystem::path& store) {
             const std::string good = ReadAll(store);
             WriteAll(store, good.substr(0, good.size() - 4));
         }},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        Preferences prefs(folder.Path());
        prefs.SetInt("tilewick.stats.best", 4321);
        prefs.SetInt("tilewick.stats.games", 17);
        ASSERT_TRUE(prefs.Flush()) << c.What;

        c.Damage(folder / std::string(Preferences::FileName));
        prefs.SetInt("tilewick.sound", 0);
        ASSERT_TRUE(prefs.Flush()) << c.What;
        EXPECT_EQ(prefs.GetInt("tilewick.stats.best", -1), 4321) << c.What;
        EXPECT_EQ(prefs.GetInt("tilewick.stats.games", -1), 17) << c.What;
        const Preferences reopened(folder.Path());
        EXPECT_EQ(reopened.GetInt("tilewick.stats.best", -1), 4321) << c.What;
        EXPECT_EQ(reopened.GetInt("tilewick.stats.games", -1), 17) << c.What;
        EXPECT_EQ(reopened.GetInt("tilewick.sound", -1), 0) << c.What;
    }
}

TEST(PreferencesTest, AProcessKilledDuringFlushLeavesTheOldOrTheNewStore) {
    TempFolder folder;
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
    TempFolder folder;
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
    TempFolder folder;
    WriteAll(folder / "file", "x");
    Preferences prefs(folder / "file" / "prefs");
    prefs.SetInt("a", 1);
    EXPECT_FALSE(prefs.Flush());
    EXPECT_EQ(prefs.GetInt("a", 0), 1);
}

// What is at the store's path when the store is opened.
struct Occupant {
    const char* What;
    void (*Make)(const std::filesystem::path& store);
    bool Replaceable;  // whether a flush can put a store there
    bool NotAFile;     // anything but a regular file
};

const Occupant Occupants[] = {
    {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, false, true},
    {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, true, true},
    {"a link to a device",
     [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }, true, true},
    {"a dangling link",
     [](const std::filesystem::path& p) { std::filesystem::create_symlink(p.string() + ".gone", p); }, true,
     true},
    {"a looping link",
     [](const std::filesystem::path& p) { std::filesystem::create_symlink(p.filename(), p); }, true, true},
    {"a 2 GB sparse file",
     [](const std::filesystem::path& p) {
         WriteAll(p, "");
         std::filesystem::resize_file(p, uint64_t{2} << 30);
     },
     true, false},
    {"a well-formed store above the size cap",
     [](const std::filesystem::path& p) {
         Preferences big(p.parent_path());
         big.SetInt("a", 1);
         for (int i = 0; i < 60000; ++i) big.SetInt("padding.key." + std::to_string(i), i);
         ASSERT_TRUE(big.Flush());
         ASSERT_GT(std::filesystem::file_size(p), FilePreferenceStorage::MaxFileBytes);
     },
     true, false},
};

constexpr std::string_view OpeningBlocked = "opening the store blocked";

// Opens the store in a child process, which must finish within the wait limit without throwing, see an
// empty store and stay small. Returns what went wrong (OpeningBlocked when the child had to be killed),
// or an empty string.
std::string OpenInChild(const std::filesystem::path& folder) {
    constexpr long MaxResidentKiB = 512 * 1024;
    const pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        try {
            Preferences prefs(folder);
            _exit(prefs.GetInt("a", -1) == -1 ? 0 : 1);
        } catch (...) {
            _exit(2);
        }
    }
    int status = 0;
    struct rusage usage {};
    const bool exited =
        tilewick::testing::WaitUntil([&] { return wait4(child, &status, WNOHANG, &usage) != 0; },
                                     [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    if (!exited) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return std::string(OpeningBlocked);
    }
    if (!WIFEXITED(status)) return "the child died";
    if (WEXITSTATUS(status) == 1) return "the store did not read as empty";
    if (WEXITSTATUS(status) == 2) return "the constructor threw";
    if (usage.ru_maxrss > MaxResidentKiB) return "the file was read into memory";
    return "";
}

// A huge store is a regular file: kept aside whole, like any store that cannot be read. Anything else
// is replaced where a rename can replace it.
TEST(PreferencesTest, ANonRegularOrHugeStoreReadsAsEmptyWithoutBlockingAndTheNextFlushPutsANewOneThere) {
    for (const Occupant& occupant : Occupants) {
        TempFolder folder;
        const std::filesystem::path store = StoreIn(folder.Path());
        occupant.Make(store);
        const auto identity = IdentityOf(store);
        const std::string opened = OpenInChild(folder.Path());
        ASSERT_NE(opened, OpeningBlocked) << occupant.What << ": opening it here would hang the test";
        EXPECT_EQ(opened, "") << occupant.What;

        std::vector<std::string> warnings;
        Preferences prefs(folder.Path(), [&](std::string_view w) { warnings.emplace_back(w); });
        prefs.SetInt("b", 2);
        EXPECT_EQ(prefs.Flush(), occupant.Replaceable) << occupant.What;
        EXPECT_EQ(Preferences(folder.Path()).GetInt("b", -1), occupant.Replaceable ? 2 : -1) << occupant.What;
        const std::filesystem::path aside = AsideIn(folder.Path());
        if (occupant.NotAFile) {
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(aside))) << occupant.What;
            EXPECT_EQ(warnings.size(), occupant.Replaceable ? 0u : 1u) << occupant.What;
        } else {
            EXPECT_EQ(IdentityOf(aside), identity) << occupant.What << ": not kept aside whole";
            ASSERT_EQ(warnings.size(), 1u) << occupant.What;
            EXPECT_NE(warnings[0].find(aside.string()), std::string::npos) << warnings[0];
        }
    }
}

// A regular file that holds more than its size says (what grows while it is read looks the same): the
// reading goes on past the size up to the end.
TEST(PreferencesTest, AFileHoldingMoreThanItsSizeSaysIsReadToItsEnd) {
    const std::filesystem::path source = "/proc/self/cmdline";  // its size reads as 0
    struct stat info {};
    ASSERT_EQ(stat(source.c_str(), &info), 0);
    ASSERT_TRUE(S_ISREG(info.st_mode) && info.st_size == 0);
    const std::string expected = ReadAll(source);
    ASSERT_FALSE(expected.empty());

    TempFolder folder;
    std::filesystem::create_symlink(source, folder / std::string(Preferences::FileName));
    FilePreferenceStorage storage(folder.Path());
    EXPECT_EQ(storage.Load(), expected);
}

TEST(PreferencesTest, SomethingElseInThePlaceOfTheLockFileNeitherBlocksNorStopsAFlush) {
    for (const Occupant& occupant : Occupants) {
        if (!occupant.NotAFile) continue;
        TempFolder folder;
        occupant.Make(folder / std::string(FilePreferenceStorage::LockFileName));
        Preferences prefs(folder.Path());
        prefs.SetInt("a", 3);
        EXPECT_TRUE(prefs.Flush()) << occupant.What;
        EXPECT_EQ(Preferences(folder.Path()).GetInt("a", -1), 3) << occupant.What;
    }
}

TEST(PreferencesTest, AFailedFlushWarnsOnceNamingTheFolderAndTheReason) {
    struct Case {
        const char* What;
        void (*Block)(const std::filesystem::path& folder);
        const char* Reason;
    };
    const Case cases[] = {
        {"the folder cannot be made",
         [](const std::filesystem::path& folder) { WriteAll(folder.parent_path(), "in the way"); },
         "Not a directory"},
        {"the store cannot be replaced",
         [](const std::filesystem::path& folder) {
             std::filesystem::create_directories(folder / std::string(Preferences::FileName));
         },
         "Is a directory"},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        const std::filesystem::path folder = temp / "blocked" / "prefs";
        c.Block(folder);
        std::vector<std::string> warnings;
        Preferences prefs(folder, [&](std::string_view w) { warnings.emplace_back(w); });
        for (int32_t value = 1; value <= 3; ++value) {
            prefs.SetInt("a", value);
            EXPECT_FALSE(prefs.Flush()) << c.What;
            EXPECT_FALSE(prefs.Update([](Preferences& p) { p.AddInt("n", 1); })) << c.What;
        }
        EXPECT_EQ(prefs.GetInt("a", 0), 3) << c.What << ": the game goes on with its values";
        EXPECT_EQ(prefs.GetInt("n", 0), 3) << c.What;
        ASSERT_EQ(warnings.size(), 1u) << c.What;
        EXPECT_TRUE(warnings[0].starts_with("[Tilewick] ")) << warnings[0];
        EXPECT_NE(warnings[0].find(folder.string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.Reason), std::string::npos) << warnings[0];
        EXPECT_EQ(warnings[0].find('\n'), std::string::npos) << warnings[0];
    }
}

TEST(PreferencesTest, WithoutAFolderTheStoreLivesInMemoryAndLeavesTheWorkingFolderAlone) {
    TempFolder folder;
    {
        Preferences here(folder.Path());
        here.SetInt("a", 7);
        ASSERT_TRUE(here.Flush());
    }
    const std::filesystem::path store = folder / std::string(Preferences::FileName);
    const std::string before = ReadAll(store);
    const std::filesystem::path working = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    std::vector<std::string> warnings;
    Preferences prefs(std::filesystem::path(), [&](std::string_view w) { warnings.emplace_back(w); });
    const int32_t read = prefs.GetInt("a", -1);
    prefs.SetInt("a", 1);
    const bool flushed = prefs.Flush();
    std::filesystem::current_path(working);
    EXPECT_EQ(read, -1) << "read the working folder's store";
    EXPECT_FALSE(flushed);
    EXPECT_EQ(prefs.GetInt("a", 0), 1);
    EXPECT_EQ(ReadAll(store), before);
    EXPECT_TRUE(warnings.empty()) << "whoever found no folder says why";
}

// Two processes flush their own keys and one shared key in a loop while this one keeps reading: no
// read ever misses a key once it was stored, and in the end each process's last values are there.
TEST(PreferencesTest, TwoProcessesFlushingInALoopNeverLoseEachOthersKeys) {
    constexpr int32_t Rounds = 300;
    TempFolder folder;
    tilewick::testing::RunningChildren children;
    for (const int32_t id : {1, 2}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Preferences prefs(folder.Path());
            for (int32_t round = 1; round <= Rounds; ++round) {
                prefs.SetInt("process." + std::to_string(id), round);
                prefs.SetInt("shared", id);
                if (!prefs.Flush()) _exit(1);
            }
            _exit(0);
        }
        children.Add(child);
    }
    int32_t seen[3] = {0, 0, 0};
    int lostReads = 0;
    auto readOnce = [&] {
        const Preferences now(folder.Path());
        for (const int32_t id : {1, 2}) {
            const int32_t round = now.GetInt("process." + std::to_string(id), 0);
            if (round < seen[id]) ++lostReads;
            seen[id] = std::max(seen[id], round);
        }
    };
    const bool finished =
        tilewick::testing::WaitUntil([&children] { return !children.AnyRunning(); }, readOnce);
    ASSERT_TRUE(finished) << "the processes did not finish within " << tilewick::testing::WaitLimit.count()
                          << " s";
    EXPECT_EQ(lostReads, 0) << "reads where a process's key went back or vanished";
    EXPECT_TRUE(children.AllSucceeded()) << "a flush failed";
    const Preferences last(folder.Path());
    EXPECT_EQ(last.GetInt("process.1", 0), Rounds);
    EXPECT_EQ(last.GetInt("process.2", 0), Rounds);
    const int32_t shared = last.GetInt("shared", 0);
    EXPECT_TRUE(shared == 1 || shared == 2) << shared;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == Preferences::FileName || name == FilePreferenceStorage::LockFileName)
            << name << " left over";
    }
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
