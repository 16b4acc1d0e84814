// Whole games from a cold start: each game is played by a fresh process (ColdStartGame.cpp, the game
// in a real window through SDL's renderer, OpenGL under Xvfb), 10 games per screen, 1080 x 2400 at
// 420 dpi and 1440 x 3200 at 560 dpi. Its figures are main-thread CPU times of whole frames (the step
// with its drawing and present) over every frame after each process's first: the worst (with its
// game's seed and its frame), the 99th percentile and the frames over the desktop's frame budget; the
// first frames apart (firstFrameUs, the worst of them); and the worst of the frames in which a game's
// firsts showed (its first drop, clear, combo and the game-over card, each apart), with the games in
// which all of them came. Needs a display: scripts/renderer-bench.sh starts a private Xvfb
// (BENCH=cold_start_bench).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace tilewick::bench {
namespace {

struct ScreenCase {
    int Width;
    int Height;
    const char* Dpi;
};
constexpr ScreenCase Cases[] = {{1080, 2400, "420"}, {1440, 3200, "560"}};
constexpr int Games = 10;
constexpr unsigned FirstSeed = 1;
// The desktop's budget for a frame's main thread.
constexpr double BudgetUs = 4000.0;

struct GameRun {
    long long Drop = -1, Clear = -1, Combo = -1, Over = -1;
    std::vector<double> Times;  // us, the process's first frame first
};

// Plays one game in a new process; false when it did not end with its report.
bool RunGame(const ScreenCase& c, unsigned seed, GameRun& run) {
    int out[2];
    if (pipe(out) != 0) return false;
    const std::string width = std::to_string(c.Width);
    const std::string height = std::to_string(c.Height);
    const std::string seedText = std::to_string(seed);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_VIDEODRIVER");
        execl(TILEWICK_COLD_GAME_PATH, TILEWICK_COLD_GAME_PATH, width.c_str(), height.c_str(), c.Dpi,
              seedText.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    std::istringstream in(text);
    std::string word;
    size_t frames = 0;
    in >> word >> run.Drop >> word >> run.Clear >> word >> run.Combo >> word >> run.Over >> word >> frames;
    run.Times.resize(frames);
    for (double& t : run.Times) in >> t;
    return static_cast<bool>(in) && frames > 1;
}

void BM_ColdStartGames(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under Xvfb (scripts/renderer-bench.sh)");
        return;
    }
    const ScreenCase& c = Cases[state.range(0)];
    std::vector<double> after;  // every frame after each process's first
    double firstFrame = 0;
    // Where the worst frame after a first one came: its game's seed and its frame.
    double worst = 0;
    unsigned worstSeed = 0;
    size_t worstFrame = 0;
    // The worst frame at each first: drop, clear, combo, game over.
    double atFirst[4] = {};
    int complete = 0;
    unsigned seed = FirstSeed;
    for (auto _ : state) {
        GameRun run;
        if (!RunGame(c, seed++, run)) {
            state.SkipWithError("a game's process ended without its report");
            return;
        }
        firstFrame = std::max(firstFrame, run.Times.front());
        const auto slowest = std::max_element(run.Times.begin() + 1, run.Times.end());
        if (*slowest > worst) {
            worst = *slowest;
            worstSeed = seed - 1;
            worstFrame = static_cast<size_t>(slowest - run.Times.begin());
        }
        after.insert(after.end(), run.Times.begin() + 1, run.Times.end());
        const long long firsts[4] = {run.Drop, run.Clear, run.Combo, run.Over};
        bool all = true;
        for (int i = 0; i < 4; ++i) {
            all = all && firsts[i] > 0;
            if (firsts[i] > 0) atFirst[i] = std::max(atFirst[i], run.Times[static_cast<size_t>(firsts[i])]);
        }
        complete += all ? 1 : 0;
        double total = 0;
        for (double t : run.Times) total += t;
        state.SetIterationTime(total * 1e-6);
    }
    std::sort(after.begin(), after.end());
    const auto over = std::count_if(after.begin(), after.end(), [](double t) { return t > BudgetUs; });
    state.counters["frames"] = static_cast<double>(after.size());
    state.counters["worstUs"] = after.back();
    state.counters["p99Us"] = after[after.size() * 99 / 100];
    state.counters["medianUs"] = after[after.size() / 2];
    state.counters["over4ms"] = static_cast<double>(over);
    state.counters["firstFrameUs"] = firstFrame;
    state.counters["worstSeed"] = worstSeed;
    state.counters["worstFrame"] = static_cast<double>(worstFrame);
    state.counters["firstDropUs"] = atFirst[0];
    state.counters["firstClearUs"] = atFirst[1];
    state.counters["firstComboUs"] = atFirst[2];
    state.counters["gameOverUs"] = atFirst[3];
    state.counters["gamesWithAllFirsts"] = complete;
}

BENCHMARK(BM_ColdStartGames)
    ->ArgName("screen")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(Games)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilewick::bench

BENCHMARK_MAIN();
