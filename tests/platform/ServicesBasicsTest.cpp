#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/PhoneError.h"
#include "platform/PhoneServices.h"
#include "platform/RandomSource.h"
#include "platform/Services.h"
#include "platform/UnavailableWebClient.h"
#include "platform/desktop/DesktopStartup.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

namespace tilewick::platform {
namespace {

using tilewick::testing::TempFolder;

TEST(AppInfoTest, NamesTheBuild) {
    AppInfo info("/nonexistent");
    EXPECT_EQ(info.VersionName(), TILEWICK_TEST_PROJECT_VERSION);
    EXPECT_EQ(info.PackageName(), "com.fenwoodhale.tilewick");
    EXPECT_EQ(AppInfo("/nonexistent", "2.0-page").VersionName(), "2.0-page") << "a release's own name";
}

TEST(AppInfoTest, TheCLocaleGroupsByThreeWithCommas) {
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
    AppInfo info("/nonexistent");
    const std::vector<std::pair<int64_t, std::string>> cases = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {-1234, "-1,234"},
        {-999, "-999"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {INT32_MAX, "2,147,483,647"},
        {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(info.GroupDigits(value), text) << value;
}

TEST(AppInfoTest, OtherSeparatorsAndGroupings) {
    EXPECT_EQ(AppInfo::GroupDigits(1234567, ".", "\3"), "1.234.567");
    EXPECT_EQ(AppInfo::GroupDigits(1234567, "\u202f", "\3"), "1\u202f234\u202f567");
    EXPECT_EQ(AppInfo::GroupDigits(123456789, ",", "\3\2"), "12,34,56,789");
    EXPECT_EQ(AppInfo::GroupDigits(123456789, ",", "\3\177"), "123456,789") << "CHAR_MAX stops grouping";
    EXPECT_EQ(AppInfo::GroupDigits(-1000, "'", "\3"), "-1'000");
}

TEST(AppInfoTest, TheCacheFolderIsMadeOnUse) {
    TempFolder folder;
    AppInfo info(folder / "cache" / "deeper");
    EXPECT_TRUE(std::filesystem::is_directory(info.CacheFolder()));
}

TEST(ClockTest, UtcTicksCountHundredNanosecondsSinceYearOne) {
    using namespace std::chrono;
    EXPECT_EQ(Clock::ToUtcTicks(system_clock::time_point{}), 621355968000000000);
    // 2000-01-01 00:00 UTC and one tick after it.
    const auto y2k = system_clock::time_point{seconds{946684800}};
    EXPECT_EQ(Clock::ToUtcTicks(y2k), 630822816000000000);
    EXPECT_EQ(Clock::ToUtcTicks(y2k + nanoseconds{100}), 630822816000000001);
    EXPECT_EQ(Clock::ToUtcTicks(y2k + nanoseconds{199}), 630822816000000001);

    Clock clock;
    const int64_t before = Clock::ToUtcTicks(system_clock::now());
    const int64_t now = clock.UtcNowTicks();
    EXPECT_GE(now, before);
}

TEST(ClockTest, RealTimeStartsAtZeroAndNeverGoesBack) {
    Clock clock;
    double last = clock.RealtimeSinceStartup();
    EXPECT_GE(last, 0.0);
    EXPECT_LT(last, 60.0);
    for (int i = 0; i < 1000; ++i) {
        const double now = clock.RealtimeSinceStartup();
        ASSERT_GE(now, last);
        last = now;
    }
    const int32_t ticks = clock.TickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(static_cast<int32_t>(static_cast<uint32_t>(clock.TickCount()) - static_cast<uint32_t>(ticks)),
              20);
}

TEST(RandomSourceTest, ValuesPointsAndIdsStayInTheirRanges) {
    RandomSource random;
    double sum = 0.0;
    float low = 1.0f, high = 0.0f;
    constexpr int Draws = 100000;
    for (int i = 0; i < Draws; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        low = std::min(low, value);
        high = std::max(high, value);
        sum += value;
    }
    EXPECT_NEAR(sum / Draws, 0.5, 0.01);
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);

    int quadrants[4] = {0, 0, 0, 0};
    for (int i = 0; i < 10000; ++i) {
        const RandomSource::Point p = random.InsideUnitCircle();
        ASSERT_LE(p.X * p.X + p.Y * p.Y, 1.0f);
        ++quadrants[(p.X < 0 ? 1 : 0) + (p.Y < 0 ? 2 : 0)];
    }
    for (int count : quadrants) EXPECT_NEAR(count, 2500, 250);

    std::set<std::array<uint8_t, 16>> ids;
    for (int i = 0; i < 1000; ++i) ids.insert(random.NewId());
    EXPECT_EQ(ids.size(), 1000u);
    EXPECT_NE(RandomSource().NewId(), RandomSource().NewId()) << "two sources are seeded apart";
}

TEST(RandomSourceTest, NewGameSeedsDifferEvenAtTheSameTick) {
    RandomSource random;
    std::set<uint32_t> seeds;
    for (int i = 0; i < 1000; ++i) seeds.insert(random.NewSeed(123456));
    // A thousand 32-bit values meet by chance at most once or twice.
    EXPECT_GE(seeds.size(), 998u);
    EXPECT_NE(RandomSource().NewSeed(0), RandomSource().NewSeed(0)) << "two sources are seeded apart";
}

TEST(LogTest, WarningsGoToTheSinkInOrderFromAnyThread) {
    std::vector<std::string> lines;
    Log log([&lines](std::string_view message) { lines.emplace_back(message); });
    log.Warning("first");
    std::thread other([&log] {
        for (int i = 0; i < 100; ++i) log.Warning("other");
    });
    for (int i = 0; i < 100; ++i) log.Warning("main");
    other.join();
    ASSERT_EQ(lines.size(), 201u);
    EXPECT_EQ(lines.front(), "first");
    Log silent(nullptr);
    silent.Warning("dropped");
}

TEST(PhoneServicesTest, TheDesktopAnswersUnsupportedForEachService) {
    const PhoneServices phone = PhoneServices::Unsupported();
    EXPECT_FALSE(phone.Installer->Supported());
    bool pulsed = false;
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"haptics", [&] { phone.Haptics->Perform(HapticFeedback::Tap, [&] { pulsed = true; }); }},
        {"can install", [&] { (void)phone.Installer->CanInstall(); }},
        {"install", [&] { phone.Installer->Install("tilewick-2.apk"); }},
        {"install settings", [&] { phone.Installer->OpenInstallSettings(); }},
        {"install status", [&] { (void)phone.Installer->Status(); }},
        {"version code", [&] { (void)phone.App->VersionCode(); }},
        {"network kind", [&] { (void)phone.Network->Current(); }},
    };
    for (const auto& [what, call] : calls) {
        try {
            call();
            ADD_FAILURE() << what << " answered";
        } catch (const PhoneError& error) {
            EXPECT_STREQ(error.what(), UnsupportedMessage) << what;
        }
    }
    EXPECT_FALSE(pulsed);
}

TEST(UnavailableWebClientTest, EveryRequestHasFailedAndADownloadLeavesNoFile) {
    TempFolder folder;
    const std::filesystem::path file = folder / "package.part";
    std::ofstream(file) << "left from an earlier run";
    UnavailableWebClient web;
    const auto text = web.Get("https://example.invalid/version.json", 15.0);
    const auto download = web.Download("https://example.invalid/tw.apk", file, 300.0, 1000);
    web.Update();
    for (const WebRequest* request : {text.get(), download.get()}) {
        EXPECT_TRUE(request->IsDone());
        EXPECT_FALSE(request->Succeeded());
        EXPECT_EQ(request->StatusCode(), 0);
        EXPECT_EQ(request->Error(), UnavailableWebClient::Message);
        EXPECT_EQ(request->Text(), "");
        EXPECT_EQ(request->Progress(), 0.0f);
    }
    EXPECT_EQ(download->Url(), "https://example.invalid/tw.apk");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(ServicesTest, TheDesktopSetIsCompleteAndInstallable) {
    TempFolder folder;
    DesktopServicesOptions options;
    options.PreferencesFolder = folder / "prefs";
    options.CacheFolder = folder / "cache";
    auto services = MakeDesktopServices(options);
    EXPECT_FALSE(Services::Installed());
    Services::Install(services.get());
    Services& current = Services::Current();
    EXPECT_EQ(&current, services.get());
    EXPECT_FALSE(current.Audio->IsPlaying());
    current.Prefs->SetInt("tilewick.sound", 0);
    EXPECT_TRUE(current.Prefs->Flush());
    EXPECT_EQ(current.Info->VersionName(), TILEWICK_TEST_PROJECT_VERSION);
    EXPECT_TRUE(std::filesystem::exists(folder / "prefs" / std::string(Preferences::FileName)));
    EXPECT_FALSE(current.Phone.Installer->Supported()) << "no phone, so no update is ever looked for";
    EXPECT_TRUE(current.Web->Get("https://example.invalid/", 1.0)->IsDone());
    EXPECT_EQ(current.Workers->Where(), WorkerPool::Mode::Threads);
    current.BeginFrame();
    Services::Install(nullptr);
    EXPECT_FALSE(Services::Installed());
}

TEST(ServicesTest, ASetWithAMemberMissingIsNotInstalled) {
    using Reset = void (*)(Services&);
    const std::vector<std::pair<std::string, Reset>> members = {
        {"Logger", [](Services& s) { s.Logger.reset(); }},
        {"Clocks", [](Services& s) { s.Clocks.reset(); }},
        {"Random", [](Services& s) { s.Random.reset(); }},
        {"Info", [](Services& s) { s.Info.reset(); }},
        {"Prefs", [](Services& s) { s.Prefs.reset(); }},
        {"Audio", [](Services& s) { s.Audio.reset(); }},
        {"Digests", [](Services& s) { s.Digests.reset(); }},
        {"Workers", [](Services& s) { s.Workers.reset(); }},
        {"Web", [](Services& s) { s.Web.reset(); }},
        {"Phone.Haptics", [](Services& s) { s.Phone.Haptics.reset(); }},
        {"Phone.Installer", [](Services& s) { s.Phone.Installer.reset(); }},
        {"Phone.App", [](Services& s) { s.Phone.App.reset(); }},
        {"Phone.Network", [](Services& s) { s.Phone.Network.reset(); }},
        {"Phone.Packages", [](Services& s) { s.Phone.Packages.reset(); }},
    };
    for (const auto& [name, reset] : members) {
        auto services = MakeDesktopServices({});
        reset(*services);
        try {
            Services::Install(services.get());
            ADD_FAILURE() << "installed a set without " << name;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "a services set without " + name);
        }
        EXPECT_FALSE(Services::Installed()) << name;
    }
}

TEST(ServicesTest, AnInstalledSetKeepsItsPreferencesInMemoryUnlessGivenAFolder) {
    {
        const InstalledServices services;
        EXPECT_EQ(&Services::Current(), &*services);
        services->Prefs->SetInt("tilewick.sound", 0);
        EXPECT_TRUE(services->Prefs->Flush());
    }
    EXPECT_FALSE(Services::Installed());
    const InstalledServices again;
    EXPECT_EQ(again->Prefs->GetInt("tilewick.sound", 1), 1) << "nothing was kept";
}

TEST(TempFolderTest, EachIsFreshAndGoesWithEverythingInIt) {
    std::filesystem::path kept;
    {
        const TempFolder first("basics");
        const TempFolder second("basics");
        EXPECT_NE(first.Path(), second.Path());
        for (const TempFolder* folder : {&first, &second}) {
            EXPECT_TRUE(std::filesystem::is_directory(folder->Path()));
            EXPECT_TRUE(std::filesystem::is_empty(folder->Path()));
            EXPECT_EQ(folder->Path().parent_path(), std::filesystem::temp_directory_path());
            EXPECT_EQ(folder->Path().filename().string().rfind("tilewick-basics-", 0), 0u) << folder->Path();
        }
        std::filesystem::create_directories(first / "deeper");
        std::ofstream(first / "deeper" / "file") << "kept until the folder goes";
        kept = first.Path();
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(TempFolderTest, AFolderThatCannotBeMadeStopsTheTestNamingPathAndReason) {
    // Nothing can be made in /proc, not even by root, so this fails the same way for every user.
    const char* const before = std::getenv("TMPDIR");
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    setenv("TMPDIR", "/proc", 1);
    std::string message;
    try {
        const TempFolder folder;
        ADD_FAILURE() << "made " << folder.Path();
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    if (saved) {
        setenv("TMPDIR", saved->c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
    const std::string expected = "cannot make the temporary folder /proc/tilewick-test-XXXXXX: ";
    EXPECT_EQ(message.rfind(expected, 0), 0u) << message;
    EXPECT_GT(message.size(), expected.size()) << "the reason is missing";
}

}  // namespace
}  // namespace tilewick::platform
