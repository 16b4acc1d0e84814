// The desktop window's icon as the X window system holds it: a real window of a private Xvfb.
// SDL's X11 driver brings in libraries (D-Bus) that keep allocations until the process ends, where
// LeakSanitizer can no longer name them, so this program runs without leak checking; the icon's own
// code runs leak-checked in the game tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game/WindowIcon.h"
#include "platform/App.h"
#include "platform/desktop/DesktopStartup.h"
#include "tests/support/XvfbServer.h"

using namespace tilewick;

namespace {

// What the window system holds as a window's icon: xprop's reading of _NET_WM_ICON (width, height,
// then one ARGB number per pixel, rows from the top).
std::vector<unsigned long> IconProperty(const std::string& display, const std::string& title) {
    const std::string command =
        "xprop -display " + display + " -name '" + title + "' -notype 32c _NET_WM_ICON 2>&1";
    std::vector<unsigned long> values;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return values;
    std::string text;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    pclose(pipe);
    const size_t equals = text.find('=');
    if (equals == std::string::npos) return values;
    std::istringstream in(text.substr(equals + 1));
    std::string item;
    while (std::getline(in, item, ',')) values.push_back(std::stoul(item));
    return values;
}

TEST(DesktopWindowIcon, TheWindowSystemHoldsTheGamesBlockAsTheWindowsIcon) {
    tilewick::testing::XvfbServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start (scripts/deps.sh installs it)";
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const platform::Image icon = WindowIcon::Make();
    platform::AppOptions options;
    options.Title = "Tilewick icon";
    {
        platform::App app(platform::DesktopPlatform(), options);
        ASSERT_TRUE(app.SetWindowIcon(icon));
        app.Step();  // the first frame shows the window
        const std::vector<unsigned long> property = IconProperty(server.Display(), options.Title);
        ASSERT_EQ(property.size(), 2u + WindowIcon::Side * WindowIcon::Side);
        EXPECT_EQ(property[0], static_cast<unsigned long>(WindowIcon::Side));
        EXPECT_EQ(property[1], static_cast<unsigned long>(WindowIcon::Side));
        // Every pixel as drawn: straight RGBA from the bottom row up there, ARGB from the top here.
        int differing = 0;
        for (int y = 0; y < WindowIcon::Side; ++y) {
            for (int x = 0; x < WindowIcon::Side; ++x) {
                const auto p = icon.At(x, WindowIcon::Side - 1 - y);
                const unsigned long argb =
                    (static_cast<unsigned long>(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
                if (property[2 + static_cast<size_t>(y * WindowIcon::Side + x)] != argb) ++differing;
            }
        }
        EXPECT_EQ(differing, 0);
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
}

}  // namespace
