// The desktop game itself, started as a user starts it (no window system: SDL's dummy drivers), on data
// folders that are broken in the ways a real one can be. A run that gets through start-up is ended the
// way a window manager ends it, with SIGTERM, which SDL turns into a quit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Long enough for a sanitizer build on a busy machine: a hang detector, not a speed limit.
constexpr auto Patience = std::chrono::seconds(90);

struct GameRun {
    int ExitCode = -1;  // -1: ended by a signal, or stuck and killed
    std::vector<std::string> ErrLines;
    std::string Err() const {
        std::string all;
        for (const std::string& line : ErrLines) all += line + "\n";
        return all;
    }
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// True once the game has started its services, which bring the first threads besides the main one,
// and SDL has put up its SIGTERM handler.
bool ServicesStarted(pid_t pid) {
    constexpr uint64_t TermBit = uint64_t{1} << (SIGTERM - 1);
    std::istringstream status(ReadAll("/proc/" + std::to_string(pid) + "/status"));
    int threads = 0;
    uint64_t caught = 0;
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("Threads:")) threads = std::stoi(line.substr(8));
        if (line.starts_with("SigCgt:")) caught = std::stoull(line.substr(7), nullptr, 16);
    }
    return threads > 1 && (caught & TermBit) != 0;
}

// Polls `pid` until it exits (its exit code; -1 when a signal ended it), or until `ready` holds or
// Patience runs out (no result).
std::optional<int> WaitForExit(pid_t pid, const std::function<bool()>& ready = {}) {
    std::optional<int> code;
    const auto exited = [pid, &code] {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return code.has_value();
    };
    tilewick::testing::WaitUntil([&] { return exited() || (ready && ready()); },
                                 [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); },
                                 Patience);
    return code;
}

// Runs the game in `folder` (its working folder) with `environment` on top of the sanitizers' options;
// quits it once it has started its services.
GameRun RunGame(const fs::path& folder, const std::map<std::string, std::string>& environment) {
    std::vector<std::string> variables;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string variable = *e;
        if (variable.starts_with("ASAN_") || variable.starts_with("UBSAN_") || variable.starts_with("LSAN_"))
            variables.push_back(variable);
    }
    for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);

    const fs::path errPath = folder / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char* const argv[] = {const_cast<char*>(TILEWICK_GAME_PATH), nullptr};
    pid_t pid = 0;
    GameRun run;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;

    std::optional<int> code = WaitForExit(pid, [pid] { return ServicesStarted(pid); });
    if (!code && ServicesStarted(pid)) {
        kill(pid, SIGTERM);
        code = WaitForExit(pid);
    }
    if (!code) {  // stuck in start-up, or not quitting
        ADD_FAILURE() << "the game neither got through start-up and quit nor exited within "
                      << Patience.count() << " s: killed";
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    run.ExitCode = code.value_or(-1);
    std::istringstream err(ReadAll(errPath));
    for (std::string line; std::getline(err, line);) run.ErrLines.push_back(line);
    fs::remove(errPath);
    return run;
}

// A fresh working folder with its own data and cache folders below it.
class DesktopGame : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(_folder / "home"); }

    // Where SDL puts the game's data folder for XDG_DATA_HOME = Data().
    fs::path Data() const { return _folder / "data"; }
    fs::path Store() const { return Data() / "fenwoodhale" / "tilewick" / "preferences.txt"; }
    std::map<std::string, std::string> Environment() const {
        return {{"SDL_VIDEODRIVER", "dummy"},
                {"SDL_AUDIODRIVER", "dummy"},
                {"HOME", (_folder / "home").string()},
                {"XDG_DATA_HOME", Data().string()},
                {"XDG_CACHE_HOME", (_folder / "cache").string()}};
    }
    GameRun Run(const std::map<std::string, std::string>& environment) {
        return RunGame(_folder.Path(), environment);
    }

    tilewick::testing::TempFolder _folder;
};

int CountStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
    int count = 0;
    for (const std::string& line : lines) count += line.starts_with(prefix) ? 1 : 0;
    return count;
}

int CountContaining(const std::vector<std::string>& lines, const std::string& text) {
    int count = 0;
    for (const std::string& line : lines) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

TEST_F(DesktopGame, AWindowThatCannotOpenIsReportedAsSuch) {
    auto environment = Environment();
    environment["SDL_VIDEODRIVER"] = "no-such-driver";
    const GameRun run = Run(environment);
    EXPECT_EQ(run.ExitCode, 1);
    ASSERT_EQ(run.ErrLines.size(), 1u) << run.Err();
    EXPECT_TRUE(run.ErrLines[0].starts_with("Tilewick: cannot open a window (")) << run.ErrLines[0];
}

TEST_F(DesktopGame, AStoreThatIsNoFileNeitherStopsNorFreezesStartUp) {
    const std::vector<std::pair<const char*, void (*)(const fs::path&)>> stores = {
        {"a folder", [](const fs::path& store) { fs::create_directories(store); }},
        {"a FIFO", [](const fs::path& store) { ASSERT_EQ(mkfifo(store.c_str(), 0600), 0); }},
    };
    for (const auto& [what, make] : stores) {
        fs::remove_all(Data());
        fs::create_directories(Store().parent_path());
        make(Store());
        const GameRun run = Run(Environment());
        EXPECT_EQ(run.ExitCode, 0) << what << ": " << run.Err();
        EXPECT_EQ(CountStartingWith(run.ErrLines, "Tilewick: cannot"), 0) << what << ": " << run.Err();
    }
}

TEST_F(DesktopGame, WithoutADataFolderTheGameSaysWhyOnceAndUsesNoOtherFolder) {
    struct Case {
        const char* What;
        std::function<void(std::map<std::string, std::string>&)> Change;
        std::string Named;  // what the warning must name
    };
    const fs::path blocked = _folder / "not-a-folder";
    std::ofstream(blocked) << "in the way";
    const std::vector<Case> cases = {
        {"no XDG_DATA_HOME and no HOME",
         [](auto& env) {
             env.erase("XDG_DATA_HOME");
             env.erase("HOME");
         },
         "HOME"},
        {"a data home that cannot hold folders", [&](auto& env) { env["XDG_DATA_HOME"] = blocked.string(); },
         blocked.string()},
    };
    for (const Case& c : cases) {
        auto environment = Environment();
        c.Change(environment);
        const GameRun run = Run(environment);
        EXPECT_EQ(run.ExitCode, 0) << c.What;
        EXPECT_EQ(CountContaining(run.ErrLines, "[Tilewick] "), 1) << c.What << ": " << run.Err();
        EXPECT_EQ(CountContaining(run.ErrLines, c.Named), 1) << c.What << ": " << run.Err();
        EXPECT_FALSE(fs::exists(_folder / "preferences.txt")) << c.What << ": the working folder was used";
    }
}

// Every run that ends flushes the window's place. A store this build cannot read (here, a later
// version's) comes through that flush kept aside as it was, and the game says where.
TEST_F(DesktopGame, AStoreItCannotReadIsKeptAsideWhenTheGameQuits) {
    const std::string unreadable = "tilewick-preferences-9 0123456789abcdef 24\ntilewick.stats.games=41\n";
    fs::create_directories(Store().parent_path());
    std::ofstream(Store(), std::ios::binary) << unreadable;
    const GameRun run = Run(Environment());
    EXPECT_EQ(run.ExitCode, 0) << run.Err();
    const fs::path aside = Store().parent_path() / "preferences.unreadable.txt";
    EXPECT_EQ(ReadAll(aside), unreadable);
    EXPECT_EQ(CountContaining(run.ErrLines, "[Tilewick] "), 1) << run.Err();
    EXPECT_EQ(CountContaining(run.ErrLines, aside.string()), 1) << run.Err();
    EXPECT_TRUE(fs::is_regular_file(Store())) << "no new store";
}

}  // namespace
