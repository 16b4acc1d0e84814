// The App's host factory and the desktop's start-up on it, under SDL's dummy video driver.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "GfxTestSupport.h"
#include "platform/Host.h"
#include "platform/sdl/DesktopStartup.h"
#include "platform/sdl/SdlHost.h"

namespace tilewick::platform {
namespace {

TEST(HostFactoryTest, TheAppOpensItsScreenThroughTheFactoryItIsGiven) {
    test::UseVideoDriver("dummy");
    AppOptions options = AppOptions::Headless(320, 480, 1.0f / 60.0f);
    int calls = 0;
    AppOptions seen;
    Host* made = nullptr;
    options.MakeHost = [&](const AppOptions& o) {
        ++calls;
        seen = o;
        std::unique_ptr<Host> host = CreateSdlHost(o);
        made = host.get();
        return host;
    };
    App app(options);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.Width, 320);
    EXPECT_EQ(seen.Height, 480);
    EXPECT_TRUE(seen.Offscreen);
    EXPECT_EQ(&app.Text(), &made->Text()) << "the App draws text through the host the factory made";
    EXPECT_EQ(app.Display().Width(), 320);
    EXPECT_TRUE(app.Step());
    EXPECT_EQ(calls, 1) << "opened once";
}

TEST(HostFactoryTest, NoFactoryOrNoHostIsRefused) {
    AppOptions options = AppOptions::Headless(320, 480, 1.0f / 60.0f);
    EXPECT_THROW(App{options}, std::invalid_argument);
    options.MakeHost = [](const AppOptions&) { return std::unique_ptr<Host>(); };
    EXPECT_THROW(App{options}, std::runtime_error);
}

TEST(DesktopAppTest, TheDesktopSetIsInstalledForTheWholeRunAroundTheAppsOwnHooks) {
    test::UseVideoDriver("dummy");
    std::vector<std::string> seen;
    AppOptions options = AppOptions::Headless(320, 480, 1.0f / 60.0f);
    options.OnStartup = [&seen](App&) {
        seen.push_back(Services::Installed() ? "start: installed" : "start: none");
    };
    options.OnShutdown = [&seen](App&) {
        seen.push_back(Services::Installed() ? "stop: installed" : "stop: none");
    };
    {
        DesktopApp game(options, {});
        EXPECT_EQ(&Services::Current(), &game.Services());
        EXPECT_FALSE(game.Services().Phone.Installer->Supported());
        EXPECT_TRUE(game.App().Step());
    }
    EXPECT_FALSE(Services::Installed());
    EXPECT_EQ(seen, (std::vector<std::string>{"start: installed", "stop: installed"}));
}

TEST(DesktopAppTest, AWindowThatCannotOpenLeavesNothingInstalled) {
    test::UseVideoDriver("no-such-driver");
    EXPECT_THROW(DesktopApp(AppOptions::Headless(320, 480, 1.0f / 60.0f), {}), std::runtime_error);
    EXPECT_FALSE(Services::Installed());
}

}  // namespace
}  // namespace tilewick::platform
