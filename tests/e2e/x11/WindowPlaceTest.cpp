// The desktop game's window as the X window system holds it, over several runs of the real game on a
// private Xvfb: under a decorating window manager (openbox) and without one, on a usual screen and on
// one smaller than the smallest window, and fullscreen where no window manager carries it out.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/Palette.h"
#include "platform/Preferences.h"
#include "platform/desktop/StoredWindowPlace.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XvfbServer.h"

using namespace tilewick;

namespace {

namespace fs = std::filesystem;
namespace support = tilewick::testing;

// A window that has stopped moving stays put this long between two looks.
constexpr auto SettleTime = std::chrono::milliseconds(300);

std::string Output(const std::string& command) {
    std::string text;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return text;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    pclose(pipe);
    return text;
}

// The number after `label` in `text`, or none.
std::optional<int> NumberAfter(const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    if (at == std::string::npos) return std::nullopt;
    return std::atoi(text.c_str() + at + label.size());
}

// A window's client area on the screen, as the X server has it.
struct ClientRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const ClientRect&, const ClientRect&) = default;
};

std::ostream& operator<<(std::ostream& out, const ClientRect& r) {
    return out << r.Width << " x " << r.Height << " + " << r.X << " + " << r.Y;
}

// Starts `argv` with DISPLAY and `environment` ("NAME=value") added to this process's environment.
pid_t Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    for (const std::string& variable : environment) putenv(const_cast<char*>(variable.c_str()));
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// Ends `pid` with SIGTERM (what a session does at logout); its exit code, -1 when it had to be killed.
int Stop(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    const bool exited = support::WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; });
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Long enough for a sanitizer build on a busy machine: a hang detector, not a speed limit.
constexpr auto Patience = std::chrono::seconds(90);

// Openbox managing the display, from the moment it has announced itself until the object goes. Each
// gets a home of its own: two of them run at once in parallel tests.
class Openbox {
public:
    Openbox(const std::string& display, const fs::path& home) : _display(display) {
        fs::create_directories(home);
        _pid = Start({"openbox", "--sm-disable"}, {"DISPLAY=" + display, "HOME=" + home.string(),
                                                   "XDG_CONFIG_HOME=" + (home / "config").string(),
                                                   "XDG_CACHE_HOME=" + (home / "cache").string()});
        _running = support::WaitUntil(
            [&] {
                return Exited() || Output("xprop -display " + _display + " -root _NET_SUPPORTING_WM_CHECK")
                                           .find("window id") != std::string::npos;
            },
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }, Patience);
        _running = _running && !_exited;
    }
    ~Openbox() {
        if (!_exited) Stop(_pid);
    }
    Openbox(const Openbox&) = delete;
    Openbox& operator=(const Openbox&) = delete;
    bool Running() const { return _running; }

private:
    // Whether openbox has ended (it then cannot be waited for again).
    bool Exited() {
        int status = 0;
        if (!_exited && waitpid(_pid, &status, WNOHANG) == _pid) _exited = true;
        return _exited;
    }

    std::string _display;
    pid_t _pid = -1;
    bool _running = false;
    bool _exited = false;
};

// One run of the desktop game on a display, with its data folder under `home`.
class GameRun {
public:
    GameRun(const std::string& display, const fs::path& home) : _display(display) {
        _pid = Start({TILEWICK_GAME_PATH},
                     {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                      "HOME=" + home.string(), "XDG_DATA_HOME=" + (home / "data").string()});
    }
    ~GameRun() {
        if (_pid > 0) Stop(_pid);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The client area once the window is shown (framed, where a window manager frames it) and has
    // stopped moving; none when that does not happen.
    std::optional<ClientRect> Settled(bool framed) {
        std::optional<ClientRect> last;
        const bool settled = support::WaitUntil(
            [&] {
                const std::optional<ClientRect> now = Client();
                if (!now || (framed && !Framed())) return false;
                const bool same = last == now;
                last = now;
                return same;
            },
            [] { std::this_thread::sleep_for(SettleTime); }, Patience);
        if (!settled) return std::nullopt;
        return last;
    }

    // The client area, while the window is viewable.
    std::optional<ClientRect> Client() const {
        const std::string info = Output("xwininfo -display " + _display + " -name Tilewick");
        if (info.find("IsViewable") == std::string::npos) return std::nullopt;
        const auto x = NumberAfter(info, "Absolute upper-left X:");
        const auto y = NumberAfter(info, "Absolute upper-left Y:");
        const auto width = NumberAfter(info, "Width:");
        const auto height = NumberAfter(info, "Height:");
        if (!x || !y || !width || !height) return std::nullopt;
        return ClientRect{*x, *y, *width, *height};
    }

    // The frame around the client area: left, right, top, bottom, as the window manager announces it.
    std::vector<int> FrameExtents() const {
        const std::string text =
            Output("xprop -display " + _display + " -name Tilewick -notype _NET_FRAME_EXTENTS");
        std::vector<int> extents;
        const size_t equals = text.find('=');
        if (equals == std::string::npos) return extents;
        std::istringstream in(text.substr(equals + 1));
        for (std::string item; std::getline(in, item, ',');) extents.push_back(std::atoi(item.c_str()));
        return extents;
    }

    void PressKey(const ClientRect& at, const std::string& key) const {
        // With no window manager the keyboard follows the pointer.
        Output("DISPLAY=" + _display + " xdotool mousemove " + std::to_string(at.X + at.Width / 2) + " " +
               std::to_string(at.Y + at.Height / 2) + " key " + key);
    }

    // Quits the game as a session does; its exit code.
    int Quit() { return Stop(std::exchange(_pid, -1)); }

private:
    bool Framed() const { return FrameExtents().size() == 4; }

    std::string _display;
    pid_t _pid = -1;
};

// The whole screen as the X server shows it, RGB rows from the top.
struct ScreenPicture {
    int Width = 0;
    int Height = 0;
    std::string Rgb;

    static ScreenPicture Of(const std::string& display, const fs::path& file) {
        Output("import -display " + display + " -window root -depth 8 ppm:" + file.string());
        std::ifstream in(file, std::ios::binary);
        ScreenPicture picture;
        std::string magic;
        int maxValue = 0;
        in >> magic >> picture.Width >> picture.Height >> maxValue;
        in.get();
        picture.Rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (magic != "P6" || maxValue != 255 ||
            picture.Rgb.size() != static_cast<size_t>(picture.Width) * picture.Height * 3) {
            return {};
        }
        return picture;
    }

    // Whether the pixel at x, y (from the top left) is `colour` give or take rounding.
    bool Shows(int x, int y, const platform::Color& colour) const {
        if (x < 0 || y < 0 || x >= Width || y >= Height) return false;
        const size_t at = (static_cast<size_t>(y) * Width + x) * 3;
        const float channels[] = {colour.R, colour.G, colour.B};
        for (int c = 0; c < 3; ++c) {
            const int expected = static_cast<int>(std::lrint(channels[c] * 255.0f));
            if (std::abs(static_cast<unsigned char>(Rgb[at + c]) - expected) > 2) return false;
        }
        return true;
    }

    // How many of the pixels along row y within [left, right) differ from `colour`.
    int OtherThan(int y, int left, int right, const platform::Color& colour) const {
        int other = 0;
        for (int x = left; x < right; ++x) other += Shows(x, y, colour) ? 0 : 1;
        return other;
    }
};

// The game's picture fills `rect`: the background at both sides of the phone-shaped column, and the
// board in the column's middle.
bool DrawsItsWholePicture(const ScreenPicture& screen, const ClientRect& rect) {
    const int middle = rect.Y + rect.Height / 2;
    const int columnWidth = std::min(rect.Width, rect.Height / 2);
    const int columnLeft = rect.X + (rect.Width - columnWidth) / 2;
    const bool sides =
        rect.Width <= columnWidth || (screen.Shows(rect.X + 2, middle, Palette::Bg) &&
                                      screen.Shows(rect.X + rect.Width - 3, middle, Palette::Bg));
    return sides &&
           screen.OtherThan(middle, columnLeft, columnLeft + columnWidth, Palette::Bg) > columnWidth / 2;
}

// Whether the frame around `rect` lies wholly on a screen of width x height (the usable area: no
// panels here).
bool FrameInside(const ClientRect& rect, int width, int height, const std::vector<int>& extents) {
    const int left = extents.size() == 4 ? extents[0] : 0;
    const int right = extents.size() == 4 ? extents[1] : 0;
    const int top = extents.size() == 4 ? extents[2] : 0;
    const int bottom = extents.size() == 4 ? extents[3] : 0;
    return rect.X - left >= 0 && rect.Y - top >= 0 && rect.X + rect.Width + right <= width &&
           rect.Y + rect.Height + bottom <= height;
}

// A display with or without a window manager, and a data folder for the game's runs on it.
class Desktop {
public:
    Desktop(const std::string& screen, bool managed) : _server(screen) {
        if (managed && !_server.Display().empty())
            _windowManager.emplace(_server.Display(), Home() / "openbox");
        _managed = managed;
    }
    bool Ready() const { return !_server.Display().empty() && (!_managed || _windowManager->Running()); }
    const std::string& Display() const { return _server.Display(); }
    bool Managed() const { return _managed; }
    const fs::path& Home() const { return _home.Path(); }
    fs::path DataFolder() const { return Home() / "data" / "fenwoodhale" / "tilewick"; }

    void Keep(const std::optional<platform::WindowPlace>& place) const {
        fs::remove_all(Home() / "data");
        if (!place) return;
        platform::Preferences prefs(DataFolder());
        platform::StoredWindowPlace::Write(prefs, *place);
        ASSERT_TRUE(prefs.Flush());
    }
    std::optional<platform::WindowPlace> Kept() const {
        return platform::StoredWindowPlace::Read(platform::Preferences(DataFolder()));
    }

private:
    // First, so that it goes last: the window manager keeps its files in it.
    tilewick::testing::TempFolder _home;
    support::XvfbServer _server;
    std::optional<Openbox> _windowManager;
    bool _managed = false;
};

// Each run reopens the window where the last one left it: the same client area every time, frame
// and all inside the screen.
void ExpectTheSamePlaceEveryRun(const Desktop& desktop, const std::optional<platform::WindowPlace>& kept,
                                int width, int height, const std::string& what) {
    constexpr int Runs = 3;
    desktop.Keep(kept);
    std::vector<ClientRect> rects;
    std::vector<int> extents;
    for (int run = 0; run < Runs; ++run) {
        GameRun game(desktop.Display(), desktop.Home());
        const std::optional<ClientRect> rect = game.Settled(desktop.Managed());
        ASSERT_TRUE(rect) << what << ": run " << run << ": the window never settled";
        extents = game.FrameExtents();
        EXPECT_EQ(game.Quit(), 0) << what;
        rects.push_back(*rect);
    }
    for (int run = 1; run < Runs; ++run) EXPECT_EQ(rects[run], rects[0]) << what << ": run " << run;
    EXPECT_TRUE(FrameInside(rects.back(), width, height, extents))
        << what << ": " << rects.back() << " with a frame of " << extents.size() << " sides";
}

class WindowPlaceRuns : public ::testing::TestWithParam<bool> {};

TEST_P(WindowPlaceRuns, EachRunOpensAtTheSameClientPlaceInsideTheScreen) {
    const Desktop desktop("1280x800x24", GetParam());
    ASSERT_TRUE(desktop.Ready()) << "Xvfb or openbox did not start (scripts/deps.sh installs them)";
    struct Case {
        const char* What;
        std::optional<platform::WindowPlace> Kept;
    };
    const Case cases[] = {
        {"a first run", std::nullopt},
        {"kept in the middle", platform::WindowPlace{200, 150, 400, 560}},
        {"kept reaching past the bottom edge", platform::WindowPlace{500, 600, 360, 640}},
        {"kept reaching past the right edge", platform::WindowPlace{1100, 40, 400, 700}},
        {"kept by a run with a frame", platform::WindowPlace{300, 20, 450, 700, false, {20, 1, 1, 1}}},
    };
    for (const Case& c : cases) ExpectTheSamePlaceEveryRun(desktop, c.Kept, 1280, 800, c.What);
}

// A display smaller than the smallest window: the window fits the screen, and the game fits the
// window.
TEST_P(WindowPlaceRuns, OnAScreenSmallerThanTheSmallestWindowTheWindowFitsIt) {
    const Desktop desktop("320x240x24", GetParam());
    ASSERT_TRUE(desktop.Ready()) << "Xvfb or openbox did not start (scripts/deps.sh installs them)";
    ExpectTheSamePlaceEveryRun(desktop, std::nullopt, 320, 240, "a 320 x 240 screen");

    GameRun game(desktop.Display(), desktop.Home());
    const std::optional<ClientRect> rect = game.Settled(desktop.Managed());
    ASSERT_TRUE(rect);
    EXPECT_LE(rect->Width, 320);
    EXPECT_LE(rect->Height, 240);
    const fs::path shot = desktop.Home() / "small.ppm";
    EXPECT_TRUE(support::WaitUntil(
        [&] { return DrawsItsWholePicture(ScreenPicture::Of(desktop.Display(), shot), *rect); },
        [] { std::this_thread::sleep_for(SettleTime); }))
        << *rect;
    EXPECT_EQ(game.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowPlaceRuns, ::testing::Values(true, false), [](const auto& info) {
    return info.param ? "WithOpenbox" : "WithoutAWindowManager";
});

// With no window manager to carry a fullscreen request out, F11 still makes the window cover the
// screen and draw its whole picture there, the kept flag says so, and leaving puts the window back.
TEST(WindowFullscreen, WithoutAWindowManagerF11CoversTheScreenAndTheGameDrawsAllOfIt) {
    const Desktop desktop("1280x800x24", false);
    ASSERT_TRUE(desktop.Ready()) << "Xvfb did not start (scripts/deps.sh installs it)";
    const ClientRect screen{0, 0, 1280, 800};
    const fs::path shot = desktop.Home() / "screen.ppm";
    const auto drawsWhole = [&](const ClientRect& rect) {
        return support::WaitUntil(
            [&] { return DrawsItsWholePicture(ScreenPicture::Of(desktop.Display(), shot), rect); },
            [] { std::this_thread::sleep_for(SettleTime); });
    };
    desktop.Keep(std::nullopt);

    ClientRect windowed;
    {
        GameRun game(desktop.Display(), desktop.Home());
        const std::optional<ClientRect> first = game.Settled(false);
        ASSERT_TRUE(first);
        windowed = *first;
        game.PressKey(windowed, "F11");
        EXPECT_TRUE(support::WaitUntil([&] { return game.Client() == screen; })) << *game.Client();
        EXPECT_TRUE(drawsWhole(screen));
        EXPECT_EQ(game.Quit(), 0);
    }
    const std::optional<platform::WindowPlace> kept = desktop.Kept();
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->Fullscreen);

    // The next run opens covering the screen, and F11 puts it back where the first run had it.
    GameRun game(desktop.Display(), desktop.Home());
    EXPECT_EQ(game.Settled(false), screen);
    EXPECT_TRUE(drawsWhole(screen));
    game.PressKey(screen, "F11");
    EXPECT_TRUE(support::WaitUntil([&] { return game.Client() == windowed; })) << *game.Client();
    EXPECT_TRUE(drawsWhole(windowed));
    EXPECT_EQ(game.Quit(), 0);
    ASSERT_TRUE(desktop.Kept());
    EXPECT_FALSE(desktop.Kept()->Fullscreen);
}

}  // namespace
