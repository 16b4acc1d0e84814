// The App opening through a platform's bundle, the desktop's and the phone's, under SDL's dummy video
// driver.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "GfxTestSupport.h"
#include "platform/Host.h"
#include "platform/android/AndroidPlatform.h"
#include "platform/desktop/DesktopStartup.h"

namespace tilewick::platform {
namespace {

TEST(PlatformBundleTest, TheAppOpensItsScreenThroughTheBundlesFactory) {
    test::UseVideoDriver("dummy");
    AppOptions options = AppOptions::Headless(320, 480, 1.0f / 60.0f);
    int calls = 0;
    AppOptions seen;
    Host* made = nullptr;
    PlatformBundle bundle = DesktopPlatform();
    bundle.MakeHost = [&, open = bundle.MakeHost](const AppOptions& o, TextureAtlas& atlas) {
        ++calls;
        seen = o;
        std::unique_ptr<Host> host = open(o, atlas);
        made = host.get();
        return host;
    };
    App app(bundle, options);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.Width, 320);
    EXPECT_EQ(seen.Height, 480);
    EXPECT_TRUE(seen.Offscreen);
    EXPECT_EQ(&app.Text(), &made->Text()) << "the App draws text through the host the factory made";
    EXPECT_EQ(app.Display().Width(), 320);
    EXPECT_TRUE(app.Step());
    EXPECT_EQ(calls, 1) << "opened once";
}

TEST(PlatformBundleTest, NoFactoryOrNoHostIsRefused) {
    const AppOptions options = AppOptions::Headless(320, 480, 1.0f / 60.0f);
    EXPECT_THROW(App(PlatformBundle{}, options), std::invalid_argument);
    PlatformBundle none;
    none.MakeHost = [](const AppOptions&, TextureAtlas&) { return std::unique_ptr<Host>(); };
    EXPECT_THROW(App(none, options), std::runtime_error);
}

TEST(PlatformBundleTest, TheDesktopSetIsInstalledForTheWholeRunAroundTheAppsOwnHooks) {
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
        App game(DesktopPlatform(DesktopServicesOptions{}), options);
        ASSERT_TRUE(Services::Installed());
        EXPECT_FALSE(Services::Current().Phone.Installer->Supported());
        EXPECT_TRUE(game.Step());
    }
    EXPECT_FALSE(Services::Installed());
    EXPECT_EQ(seen, (std::vector<std::string>{"start: installed", "stop: installed"}));
}

TEST(PlatformBundleTest, AScreenOrASetThatCannotBeMadeLeavesNothingInstalled) {
    test::UseVideoDriver("no-such-driver");
    EXPECT_THROW(App(DesktopPlatform(DesktopServicesOptions{}), AppOptions::Headless(320, 480, 1.0f / 60.0f)),
                 std::runtime_error);
    EXPECT_FALSE(Services::Installed());

    test::UseVideoDriver("dummy");
    PlatformBundle failing = DesktopPlatform();
    failing.MakeServices = []() -> std::unique_ptr<Services> { throw std::runtime_error("no audio"); };
    EXPECT_THROW(App(failing, AppOptions::Headless(320, 480, 1.0f / 60.0f)), App::ServicesError);
    EXPECT_FALSE(Services::Installed());
}

// A Back that no behaviour takes does what the platform says: the desktop leaves fullscreen and plays
// on, the phone leaves the app, and a bundle without a rule does nothing.
TEST(PlatformBundleTest, AnUnhandledBackFollowsThePlatformsRule) {
    test::UseVideoDriver("dummy");
    struct Case {
        const char* What;
        PlatformBundle Platform;
        bool Quits;
    };
    PlatformBundle ruleless = DesktopPlatform();
    ruleless.UnhandledBack = nullptr;
    const Case cases[] = {
        {"desktop", DesktopPlatform(), false},
        {"phone", AndroidPlatform(), true},
        {"no rule", ruleless, false},
    };
    for (const Case& c : cases) {
        AppOptions options;
        options.Width = 400;
        options.Height = 700;
        options.FixedDeltaTime = 1.0f / 60.0f;
        App app(c.Platform, options);
        app.SetFullscreen(true);
        const bool fullscreen = app.Fullscreen();
        app.Inject(InputEvent::Make(InputEvent::Kind::Back));
        EXPECT_EQ(app.Step(), !c.Quits) << c.What;
        EXPECT_EQ(app.QuitRequested(), c.Quits) << c.What;
        if (std::string(c.What) == "desktop") {
            EXPECT_TRUE(fullscreen) << "the dummy display takes fullscreen";
            EXPECT_FALSE(app.Fullscreen()) << c.What << " leaves fullscreen";
        } else {
            EXPECT_EQ(app.Fullscreen(), fullscreen) << c.What << " keeps the screen as it was";
        }
    }
}

}  // namespace
}  // namespace tilewick::platform
