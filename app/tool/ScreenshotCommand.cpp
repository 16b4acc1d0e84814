// screenshot: one frame of the real game, controller and all, in an off-screen window of any size.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>

#include "app/tool/Command.h"
#include "app/tool/InputScript.h"
#include "app/tool/Options.h"
#include "app/tool/ScreenOptions.h"
#include "app/tool/SpriteLimit.h"
#include "app/tool/TemporaryFolder.h"
#include "game/Bootstrap.h"
#include "game/Layout.h"
#include "platform/desktop/DesktopStartup.h"

namespace tilewick::tool {
namespace {

constexpr int32_t DefaultFrames = 120;
constexpr float FrameTime = 1.0f / 120.0f;

// A script is a few events a frame: anything larger than this is not read at all.
constexpr size_t MaxScriptBytes = size_t{16} << 20;

// The whole text of a script file. Opened without blocking and checked before reading, so that a
// FIFO, a device or a folder is refused rather than waited on or read as empty, and a file larger than
// MaxScriptBytes (or one that grows past it while it is read) is refused without holding it.
std::string ReadScriptFile(const std::string& path) {
    auto refuse = [&](const std::string& why) {
        return UsageError("--script expects a readable regular file, got '" + path + "' (" + why + ")");
    };
    const std::string tooLarge = "larger than " + std::to_string(MaxScriptBytes >> 20) + " MiB";
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw refuse(std::strerror(errno));
    struct Closer {
        int Fd;
        ~Closer() { close(Fd); }
    } closer{fd};
    struct stat info {};
    if (fstat(fd, &info) != 0) throw refuse(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) throw refuse("not a regular file");
    if (static_cast<uintmax_t>(info.st_size) > MaxScriptBytes) throw refuse(tooLarge);
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            throw refuse(std::strerror(errno));
        }
        if (text.size() + static_cast<size_t>(n) > MaxScriptBytes) throw refuse(tooLarge);
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

std::multimap<int, platform::InputEvent> ReadScript(const std::optional<std::string>& path, float dpi) {
    std::multimap<int, platform::InputEvent> byFrame;
    if (!path) return byFrame;
    std::istringstream in(ReadScriptFile(*path));
    for (const ScriptEvent& e : ParseInputScript(in, "--script", dpi)) byFrame.emplace(e.Frame, e.Event);
    return byFrame;
}

int RunScreenshot(std::span<const std::string> args) {
    std::set<std::string> names = ScreenOptions::Names();
    names.insert({"--seed", "--frames", "--script", "--prefs", "--out"});
    const Options options(args, names);
    const ScreenOptions screen = ScreenOptions::Read(options);
    RequireDrawableSprites(Layout::Compute(screen.Width, screen.Height, screen.Safe, screen.Dpi), screen,
                           "screenshot");
    const std::optional<uint32_t> seed = options.U32("--seed");
    const int32_t frames = options.I32("--frames", 1, INT32_MAX).value_or(DefaultFrames);
    const std::string out = options.RequiredText("--out");
    const auto script = ReadScript(options.Text("--script"), screen.Dpi);

    const TemporaryFolder temp("tilewick-screenshot", "cannot create a temporary folder");
    const std::filesystem::path prefs = options.Text("--prefs").value_or(temp.Path() / "prefs");
    std::error_code error;
    std::filesystem::create_directories(prefs, error);
    if (error) throw WorkError("cannot create the preferences folder " + prefs.string());

    // Drivers are set explicitly: an unset driver would fall back silently.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    platform::AppOptions appOptions = platform::AppOptions::Headless(screen.Width, screen.Height, FrameTime);
    appOptions.Dpi = screen.Dpi;
    appOptions.SafeArea = screen.Safe;
    platform::DesktopServicesOptions services;
    services.PreferencesFolder = prefs;
    services.CacheFolder = temp.Path() / "cache";

    std::unique_ptr<platform::App> game;
    try {
        game = std::make_unique<platform::App>(platform::DesktopPlatform(services), appOptions);
    } catch (const std::exception& e) {
        throw WorkError(std::string("cannot open an off-screen window: ") + e.what());
    }
    platform::App& app = *game;
    Bootstrap::Boot(app, seed);
    for (int32_t frame = 0; frame < frames; ++frame) {
        const auto [first, last] = script.equal_range(frame);
        for (auto it = first; it != last; ++it) app.Inject(it->second);
        app.Step();
    }
    if (!app.Capture().WritePng(out)) throw WorkError("cannot write " + out);
    return 0;
}

const CommandRegistration registration{"screenshot", RunScreenshot};

}  // namespace
}  // namespace tilewick::tool
