// The desktop game as a player runs it: the built game in a real window of a private X server (Xvfb,
// no window manager), its CPU time read from the kernel's per-thread run times over a few seconds:
// - idle: nothing moves once the board has popped in and the tray has spawned, counted over IdleMeasure;
// - dragging: a tray piece held and swept round the board by the X server's test pointer, 100 moves a
//   second (the run fails when the window's pixels show the piece was not picked up);
// - unmapped: the window taken off the screen, which is what minimising does where no window manager
//   runs.
// The counter cpu_percent is the game process's CPU time over the wall time (100 = one core busy), all
// its threads counted, SDL's audio thread among them (audio_percent on its own); wakeups_per_second
// counts the times any of its threads was switched onto a CPU (the kernel's context switches of every
// thread); xserver_percent is the X server's, for the drawing it does on the game's behalf. Budgets:
// idle <= 0.3 % and <= 1 wake-up a second, minimised <= 0.3 % of a core. Sound goes to SDL's dummy
// device (the machine may have no sound card), whose thread is counted as a sound card's would be.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "game/Layout.h"
#include "platform/PlayArea.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XvfbServer.h"

namespace {

using namespace std::chrono_literals;

constexpr auto Settle = 2s;        // start-up animations end well within this
constexpr auto Measure = 5s;       // the time CPU is counted over
constexpr auto IdleMeasure = 20s;  // long enough to see a wake-up a second
constexpr int MovesPerSecond = 100;
constexpr auto PointerSettle = 300ms;  // a few of the game's frames, for it to see the pointer
constexpr int32_t PickedSlot = 1;      // the tray's middle slot, filled in every opening tray
// What DesktopGame::Picture gives when the window could not be read: the fingerprint of nothing.
constexpr const char* NoPicture = "d41d8cd98f00b204e9800998ecf8427e  -\n";

std::string Run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// What the threads of a process have used so far: nanoseconds run on a CPU and the times they were
// switched onto one (schedstat's first and third fields), in all and for the threads of one name.
struct ThreadTimes {
    long long RunNs = 0;
    long long Wakeups = 0;
    long long NamedRunNs = 0;
};

ThreadTimes TimesOf(pid_t pid, const std::string& name = "SDLAudio") {
    ThreadTimes total;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* dir = opendir(tasks.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            const std::string task = tasks + "/" + entry->d_name;
            std::ifstream in(task + "/schedstat");
            long long ns = 0;
            long long waitNs = 0;
            long long slices = 0;
            if (!(in >> ns >> waitNs >> slices)) continue;
            total.RunNs += ns;
            total.Wakeups += slices;
            std::string comm;
            std::getline(std::ifstream(task + "/comm") >> std::ws, comm);
            if (comm.starts_with(name)) total.NamedRunNs += ns;
        }
        closedir(dir);
    }
    return total;
}

long long RunTimeNs(pid_t pid) {
    return TimesOf(pid).RunNs;
}

// The game in its own data folder on the server's display, its window moved to the top-left corner.
class DesktopGame {
public:
    explicit DesktopGame(const std::string& display) : _display(display) {
        _pid = fork();
        if (_pid == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("HOME", _home.Path().c_str(), 1);
            setenv("XDG_DATA_HOME", _home.Path().c_str(), 1);
            setenv("XDG_CACHE_HOME", _home.Path().c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            unsetenv("SDL_VIDEODRIVER");
            execl(TILEWICK_GAME_PATH, TILEWICK_GAME_PATH, static_cast<char*>(nullptr));
            _exit(127);
        }
        _window = Xdotool("search --sync --onlyvisible --name '^Tilewick$'");
        _window = _window.substr(0, _window.find('\n'));
        Xdotool("windowmove " + _window + " 0 0");
        const std::string geometry = Xdotool("getwindowgeometry --shell " + _window);
        _width = Field(geometry, "WIDTH=");
        _height = Field(geometry, "HEIGHT=");
        std::this_thread::sleep_for(Settle);
    }
    ~DesktopGame() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    pid_t Pid() const { return _pid; }
    bool Running() const { return _pid > 0 && kill(_pid, 0) == 0 && !_window.empty(); }
    std::string Xdotool(const std::string& arguments) const {
        return Run("DISPLAY=" + _display + " xdotool " + arguments + " 2>/dev/null");
    }
    const std::string& Window() const { return _window; }
    // The game's layout for the window, the way the desktop host reports it (points = pixels here).
    tilewick::Layout Screen() const {
        return tilewick::Layout::Compute(_width, _height, tilewick::platform::PlayArea(_width, _height),
                                         0.0f);
    }
    // A layout position (origin bottom-left) as the X server's (origin top-left) "x y".
    std::string At(tilewick::platform::Vec2 p) const {
        return std::to_string(std::lrint(p.X)) + " " + std::to_string(std::lrint(_height - p.Y));
    }
    // A fingerprint of the window's pixels inside `r` (layout pixels): equal prints, equal pictures.
    std::string Picture(const tilewick::platform::Rect& r) const {
        const std::string crop =
            std::to_string(std::lrint(r.Width)) + "x" + std::to_string(std::lrint(r.Height)) + "+" +
            std::to_string(std::lrint(r.X)) + "+" + std::to_string(std::lrint(_height - r.Y - r.Height));
        return Run("DISPLAY=" + _display + " import -window " + _window + " -crop " + crop +
                   " +repage rgb:- 2>/dev/null | md5sum");
    }

private:
    static int Field(const std::string& text, const std::string& name) {
        const size_t at = text.find(name);
        return at == std::string::npos ? 0 : std::stoi(text.substr(at + name.size()));
    }

    std::string _display;
    const tilewick::testing::TempFolder _home{"cpu-bench"};
    pid_t _pid = -1;
    std::string _window;
    int _width = 0;
    int _height = 0;
};

// Counts the game's and the server's CPU time while `during` runs for Measure.
template <typename During>
void CountCpu(benchmark::State& state, const DesktopGame& game, pid_t server, During during) {
    for (auto _ : state) {
        const ThreadTimes game0 = TimesOf(game.Pid());
        const long long server0 = RunTimeNs(server);
        const auto start = std::chrono::steady_clock::now();
        during();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const ThreadTimes game1 = TimesOf(game.Pid());
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = static_cast<double>(game1.RunNs - game0.RunNs) / 1e9 / wall * 100.0;
        state.counters["audio_percent"] =
            static_cast<double>(game1.NamedRunNs - game0.NamedRunNs) / 1e9 / wall * 100.0;
        state.counters["wakeups_per_second"] = static_cast<double>(game1.Wakeups - game0.Wakeups) / wall;
        state.counters["xserver_percent"] =
            static_cast<double>(RunTimeNs(server) - server0) / 1e9 / wall * 100.0;
    }
}

void BM_DesktopIdle(benchmark::State& state) {
    tilewick::testing::XvfbServer server;
    DesktopGame game(server.Display());
    if (!game.Running()) return state.SkipWithError("the game did not open its window");
    CountCpu(state, game, server.Pid(), [] { std::this_thread::sleep_for(IdleMeasure); });
}

void BM_DesktopDragging(benchmark::State& state) {
    tilewick::testing::XvfbServer server;
    DesktopGame game(server.Display());
    if (!game.Running()) return state.SkipWithError("the game did not open its window");
    const tilewick::Layout l = game.Screen();
    const tilewick::platform::Rect slot = l.SlotRect(PickedSlot);
    const tilewick::platform::Rect board{l.BoardLeft(), l.BoardCenter.Y - l.BoardSize / 2.0f, l.BoardSize,
                                         l.BoardSize};
    const std::string slotAtRest = game.Picture(slot);
    const std::string boardAtRest = game.Picture(board);
    if (slotAtRest == NoPicture) return state.SkipWithError("cannot read the window (ImageMagick's import)");
    // The pointer is moved onto the piece and pressed there a moment later, once the game has seen it
    // arrive; the pictures then tell whether the piece was picked up, so a missed press fails the run
    // instead of measuring a game that sits idle.
    game.Xdotool("mousemove " + game.At(l.SlotCenter(PickedSlot)));
    std::this_thread::sleep_for(PointerSettle);
    game.Xdotool("mousedown 1");
    std::this_thread::sleep_for(PointerSettle);
    game.Xdotool("mousemove " + game.At(l.BoardCenter));
    std::this_thread::sleep_for(PointerSettle);
    // A held piece leaves its slot and is drawn over the board.
    if (game.Picture(slot) == slotAtRest || game.Picture(board) == boardAtRest) {
        game.Xdotool("mouseup 1");
        return state.SkipWithError("the press did not pick up the tray piece");
    }
    // One xdotool run plays the whole sweep: a circle round the board's centre once a second.
    std::string sweep;
    const int moves = MovesPerSecond * static_cast<int>(Measure / 1s);
    for (int i = 0; i < moves; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / MovesPerSecond;
        const tilewick::platform::Vec2 p{l.BoardCenter.X + 0.3f * l.BoardSize * std::cos(angle),
                                         l.BoardCenter.Y + 0.3f * l.BoardSize * std::sin(angle)};
        sweep += " mousemove " + game.At(p) + " sleep " + std::to_string(1.0 / MovesPerSecond);
    }
    CountCpu(state, game, server.Pid(), [&] { game.Xdotool(sweep); });
    game.Xdotool("mouseup 1");
}

void BM_DesktopUnmapped(benchmark::State& state) {
    tilewick::testing::XvfbServer server;
    DesktopGame game(server.Display());
    if (!game.Running()) return state.SkipWithError("the game did not open its window");
    game.Xdotool("windowunmap --sync " + game.Window());
    std::this_thread::sleep_for(1s);
    CountCpu(state, game, server.Pid(), [] { std::this_thread::sleep_for(Measure); });
}

}  // namespace

BENCHMARK(BM_DesktopIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_DesktopDragging)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_DesktopUnmapped)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
