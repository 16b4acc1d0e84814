#include "game/Updater.h"

#include "platform/PackageSource.h"
#include "platform/PhoneServices.h"
#include "platform/Services.h"
#include "platform/desktop/DesktopStartup.h"
#include "platform/desktop/net/Digest.h"
#include "platform/desktop/net/UseNetwork.h"
#include "platform/testing/ScriptedPhone.h"

#include "tests/game/services/ReleaseTestServer.h"
#include "tests/support/CapturedWarnings.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

namespace tilewick {
namespace {

using platform::NetworkReachability;
using platform::Services;
using platform::testing::ScriptedPhone;
using Call = ScriptedPhone::Call;
using test::ReleaseTestServer;
using Fault = ReleaseTestServer::Fault;

// Time that moves only when the test says so.
class SteppedClock final : public platform::Clock {
public:
    static constexpr int64_t StartTicks = 639000000000000000;
    double RealtimeSinceStartup() const override { return _seconds; }
    int64_t UtcNowTicks() const override { return StartTicks + static_cast<int64_t>(_seconds * 1e7); }
    void Advance(double seconds) { _seconds += seconds; }

private:
    double _seconds = 0.0;
};

std::string Package(size_t bytes, char seed) {
    std::string data(bytes, '\0');
    uint32_t state = static_cast<uint32_t>(seed);
    for (char& byte : data) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    return data;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The length of the package the server offers.
constexpr int64_t PackageBytes = 200000;

// A release record; `size` is the package length it announces, none when 0.
std::string Record(int versionCode, const std::string& apk, const std::string& sha256,
                   const std::string& versionName = "1.2", int64_t size = PackageBytes) {
    return "{\"versionCode\":" + std::to_string(versionCode) + ",\"versionName\":\"" + versionName +
           "\",\"apk\":\"" + apk + "\",\"sha256\":\"" + sha256 + "\"" +
           (size != 0 ? ",\"size\":" + std::to_string(size) : std::string()) + ",\"notes\":\"fixes\"}";
}

// The game's services with a real web client, worker pool and cache folder, a scripted phone as the
// stand-in for the phone, a stepped clock, and a real release server on 127.0.0.1. Frames are stepped
// by hand as the controller steps them.
class UpdaterTest : public ::testing::Test {
protected:
    static constexpr float Dt = 1.0f / 60.0f;

    UpdaterTest() {
        _warnings.Capture(*_services);
        auto clock = std::make_unique<SteppedClock>();
        _clock = clock.get();
        _services->Clocks = std::move(clock);
        _services->Info = std::make_unique<platform::AppInfo>(_folder / "cache");
        _services->Workers = std::make_unique<platform::WorkerPool>(1);
        platform::net::UseNetwork(*_services);
        SetNetwork(NetworkReachability::LocalAreaNetwork);
        _phone->SetVersionCode(1);
        _phone->SetStatus("installing");
        _services->Phone = ScriptedPhone::Serve(_phone);

        _package = Package(PackageBytes, 'a');
        _sha = platform::net::Digest::Sha256(_package);
        _server.SetFile("/tilewick-2.apk", _package);
        _server.SetVersionJson(Record(2, "tilewick-2.apk", _sha));
    }

    void SetNetwork(NetworkReachability network) { _phone->SetNetwork(network); }

    Updater& Make(double checkTimeout = 15.0, double downloadTimeout = 300.0,
                  uint64_t maxPackageBytes = Updater::DefaultServer().MaxPackageBytes) {
        _updater = std::make_unique<Updater>(
            _host, ReleaseServer{_server.BaseUrl(), checkTimeout, downloadTimeout, maxPackageBytes});
        return *_updater;
    }

    // One frame as the controller runs it.
    void Frame() {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        _clock->Advance(Dt);
        _services->BeginFrame();
        _host.Step();
        _updater->Tick(Dt);
        if (_states.empty() || _states.back() != _updater->State()) _states.push_back(_updater->State());
    }

    // Frames until no routine runs. The bound only keeps a broken build from hanging.
    void Settle() {
        for (int i = 0; i < 60000 && _host.Running() > 0; ++i) Frame();
        ASSERT_EQ(_host.Running(), 0u) << "the updater never settled";
    }

    void CheckAndSettle(bool force = true) {
        _states = {_updater->State()};
        _updater->CheckIfDue(force);
        Settle();
    }

    std::filesystem::path CacheFile(const std::string& name) const { return _folder / "cache" / name; }

    std::vector<std::string> Warnings() const { return _warnings.All(); }

    int VersionChecks() const { return _server.CountHits("/version.json"); }

    tilewick::testing::TempFolder _folder;
    ReleaseTestServer _server;
    platform::InstalledServices _services;
    SteppedClock* _clock = nullptr;
    std::shared_ptr<ScriptedPhone> _phone = std::make_shared<ScriptedPhone>();
    platform::RoutineHost _host;
    std::unique_ptr<Updater> _updater;

    std::string _package;
    std::string _sha;
    std::vector<UpdateState> _states;
    testing::CapturedWarnings _warnings;
};

TEST_F(UpdaterTest, ANewerReleaseOnTheLocalNetworkDownloadsVerifiesAndIsReady) {
    Updater& updater = Make();
    EXPECT_EQ(updater.State(), UpdateState::None);
    EXPECT_EQ(updater.VersionName(), "");
    _clock->Advance(42.5);
    const int64_t ticks = _services->Clocks->UtcNowTicks();
    CheckAndSettle();

    EXPECT_EQ(_states, (std::vector{UpdateState::None, UpdateState::Downloading, UpdateState::Ready}));
    EXPECT_EQ(updater.VersionName(), "1.2");
    EXPECT_GE(updater.Progress(), 0.0f) << "the last progress seen while the request ran";
    EXPECT_LE(updater.Progress(), 1.0f);
    EXPECT_EQ(ReadFile(CacheFile("tilewick-2.apk")), _package);
    EXPECT_FALSE(std::filesystem::exists(CacheFile("tilewick-2.apk.part")));
    const auto hits = _server.Hits();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].Path, "/version.json");
    EXPECT_EQ(hits[0].T, std::to_string(ticks)) << "the address carries the UTC time in ticks";
    EXPECT_EQ(hits[1].Path, "/tilewick-2.apk");
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(UpdaterTest, ChecksThatFindNothingNewEndAtNoneSilentlyOrWithTheirOneWarning) {
    struct Case {
        std::string What;
        std::string Body;
        int Status;
        int32_t Installed;
        bool FailVersionCode;
        std::string Warning;  // "" for none
    };
    const std::string unreadable = "[Tilewick] Unreadable version.json: ";
    const std::vector<Case> cases = {
        {"equal version code", Record(2, "tilewick-2.apk", _sha), 200, 2, false, ""},
        {"older release", Record(2, "tilewick-2.apk", _sha), 200, 3, false, ""},
        {"server error", Record(2, "tilewick-2.apk", _sha), 500, 1, false, ""},
        {"no record", "", 404, 1, false, ""},
        {"installed version unreadable", Record(2, "tilewick-2.apk", _sha), 200, 1, true, ""},
        {"not JSON", "<html>oops</html>", 200, 1, false, unreadable},
        {"not an object", "[1,2]", 200, 1, false, unreadable},
        {"no versionCode", "{\"apk\":\"tilewick-2.apk\"}", 200, 1, false, unreadable},
        {"mistyped versionCode", "{\"versionCode\":\"2\",\"apk\":\"tilewick-2.apk\"}", 200, 1, false,
         unreadable},
        {"no apk", "{\"versionCode\":2,\"sha256\":\"" + _sha + "\"}", 200, 1, false, unreadable},
    };
    for (const Case& c : cases) {
        _warnings.Clear();
        _phone->SetVersionCode(c.Installed);
        if (c.FailVersionCode) _phone->Fail(Call::VersionCode, "no such field");
        _server.SetVersionJson(c.Body, c.Status);
        Updater& updater = Make();
        CheckAndSettle();
        EXPECT_EQ(updater.State(), UpdateState::None) << c.What;
        EXPECT_EQ(updater.VersionName(), "") << c.What;
        EXPECT_EQ(_server.CountHits("/tilewick-2.apk"), 0) << c.What;
        const auto warnings = Warnings();
        if (c.Warning.empty()) {
            EXPECT_TRUE(warnings.empty()) << c.What;
        } else {
            ASSERT_EQ(warnings.size(), 1u) << c.What;
            EXPECT_TRUE(warnings[0].starts_with(c.Warning) && warnings[0].size() > c.Warning.size())
                << c.What << ": " << warnings[0];
        }
        _phone->Succeed(Call::VersionCode);
    }
}

TEST_F(UpdaterTest, AnUnreachableServerLeavesNoneAndTheNextDueCheckProceeds) {
    _server.SetVersionJson("{}", 200, Fault::Stall);
    Updater& updater = Make(0.5);
    CheckAndSettle();
    EXPECT_EQ(updater.State(), UpdateState::None);
    EXPECT_TRUE(Warnings().empty());

    _server.SetVersionJson(Record(2, "tilewick-2.apk", _sha));
    updater.OnResume();
    EXPECT_EQ(_host.Running(), 0u) << "not due yet";
    _clock->Advance(Updater::CheckEverySeconds);
    updater.OnResume();
    Settle();
    EXPECT_EQ(updater.State(), UpdateState::Ready);
    EXPECT_EQ(VersionChecks(), 2);
}

TEST_F(UpdaterTest, AVerifiedPackageStaysReadyWhenALaterCheckFindsNothing) {
    Updater& updater = Make();
    CheckAndSettle();
    ASSERT_EQ(updater.State(), UpdateState::Ready);
    for (const int status : {200, 404}) {
        _server.SetVersionJson(Record(1, "tilewick-1.apk", _sha), status);
        CheckAndSettle();
        EXPECT_EQ(updater.State(), UpdateState::Ready) << status;
        EXPECT_EQ(updater.VersionName(), "1.2") << "the release found last is kept";
    }
}

TEST_F(UpdaterTest, AVerifiedCachedPackageGoesStraightToReady) {
    std::filesystem::create_directories(_folder / "cache");
    WriteFile(CacheFile("tilewick-2.apk"), _package);
    _server.SetVersionJson(Record(2, "tilewick-2.apk", Lower(_sha)));
    Updater& updater = Make();
    CheckAndSettle();
    EXPECT_EQ(updater.State(), UpdateState::Ready);
    EXPECT_EQ(_states, (std::vector{UpdateState::None, UpdateState::Ready}));
    EXPECT_EQ(_server.CountHits("/tilewick-2.apk"), 0) << "no download";
}

TEST_F(UpdaterTest, ACachedPackageThatFailsItsDigestIsReplacedByTheDownload) {
    std::filesystem::create_directories(_folder / "cache");
    WriteFile(CacheFile("tilewick-2.apk"), "stale bytes");
    SetNetwork(NetworkReachability::MobileData);
    Updater& updater = Make();
    CheckAndSettle();
    EXPECT_EQ(updater.State(), UpdateState::Available);
    EXPECT_EQ(ReadFile(CacheFile("tilewick-2.apk")), "stale bytes")
        << "left in place until a download succeeds";
    updater.Act();
    Settle();
    EXPECT_EQ(updater.State(), UpdateState::Ready);
    EXPECT_EQ(ReadFile(CacheFile("tilewick-2.apk")), _package);
}

TEST_F(UpdaterTest, OnMobileDataANewerReleaseWaitsForATap) {
    // A phone that cannot tell its network kind is asked as on mobile data.
    for (const std::optional<NetworkReachability> network :
         {std::optional(NetworkReachability::MobileData), std::optional(NetworkReachability::None),
          std::optional<NetworkReachability>()}) {
        if (network) {
            SetNetwork(*network);
        } else {
            SetNetwork(NetworkReachability::LocalAreaNetwork);
            _phone->Fail(Call::Network, "no connectivity service");
        }
        Updater& updater = Make();
        CheckAndSettle();
        EXPECT_EQ(updater.State(), UpdateState::Available);
        EXPECT_EQ(updater.VersionName(), "1.2");
        EXPECT_EQ(_server.CountHits("/tilewick-2.apk"), 0);
    }
    _states = {UpdateState::Available};
    _updater->Act();
    EXPECT_EQ(_updater->State(), UpdateState::Downloading) << "the tap starts the download at once";
    _states.push_back(_updater->State());
    Settle();
    EXPECT_EQ(_states, (std::vector{UpdateState::Available, UpdateState::Downloading, UpdateState::Ready}));
    EXPECT_EQ(_server.CountHits("/tilewick-2.apk"), 1);
}

TEST_F(UpdaterTest, OnlyAnExactDigestInEitherCaseVerifiesAndAMismatchIsDiscardedAfterEveryDownload) {
    const std::string mismatch = "[Tilewick] Downloaded update failed its SHA-256 check; discarded.";
    std::string grouped;
    for (size_t i = 0; i < _sha.size(); i += 2) grouped += (i ? ":" : "") + _sha.substr(i, 2);
    struct Case {
        std::string What;
        std::string Sha;
        bool Verifies;
    };
    const std::vector<Case> cases = {
        {"upper case", _sha, true},
        {"lower case", Lower(_sha), true},
        {"with separators", grouped, false},
        {"with a space", _sha.substr(0, 32) + " " + _sha.substr(32), false},
        {"with a prefix", "sha256:" + _sha, false},
        {"another package's", platform::net::Digest::Sha256("other"), false},
        {"absent", "", false},
    };
    SetNetwork(NetworkReachability::MobileData);
    for (const Case& c : cases) {
        _warnings.Clear();
        std::filesystem::remove_all(_folder / "cache");
        _server.SetVersionJson(Record(2, "tilewick-2.apk", c.Sha));
        Updater& updater = Make();
        CheckAndSettle();
        ASSERT_EQ(updater.State(), UpdateState::Available) << c.What;
        for (int tap = 0; tap < 2; ++tap) {
            updater.Act();
            Settle();
            if (c.Verifies) break;
            EXPECT_EQ(updater.State(), UpdateState::Available) << c.What;
            EXPECT_FALSE(std::filesystem::exists(CacheFile("tilewick-2.apk.part"))) << c.What;
            EXPECT_FALSE(std::filesystem::exists(CacheFile("tilewick-2.apk"))) << c.What;
        }
        if (c.Verifies) {
            EXPECT_EQ(updater.State(), UpdateState::Ready) << c.What;
            EXPECT_TRUE(Warnings().empty()) << c.What;
        } else {
            EXPECT_EQ(Warnings(), (std::vector<std::string>{mismatch, mismatch})) << c.What;
        }
    }
}

TEST_F(UpdaterTest, AbsoluteAndRelativePackageAddresses) {
    const std::string port = _server.BaseUrl().substr(std::string("http://127.0.0.1:").size());
    struct Case {
        std::string Apk;
        std::string Path;
    };
    const std::vector<Case> cases = {
        {"HTTP://127.0.0.1:" + port + "abs/pkg.apk", "/abs/pkg.apk"},
        {"http://127.0.0.1:" + port + "abs/other.apk", "/abs/other.apk"},
        {"builds/2/pkg.apk", "/builds/2/pkg.apk"},
        // Only the scheme with its "://" makes an address absolute.
        {"http-builds/pkg.apk", "/http-builds/pkg.apk"},
        {"https.mirror/pkg.apk", "/https.mirror/pkg.apk"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(_folder / "cache");
        _server.SetFile(c.Path, _package);
        _server.SetVersionJson(Record(2, c.Apk, _sha));
        Updater& updater = Make();
        CheckAndSettle();
        EXPECT_EQ(updater.State(), UpdateState::Ready) << c.Apk;
        EXPECT_EQ(_server.CountHits(c.Path), 1) << c.Apk;
    }
}

TEST_F(UpdaterTest, AFailedDownloadLeavesNoFileAndATapRetries) {
    struct Case {
        std::string What;
        Fault Answer;
    };
    for (const Case& c : {Case{"500", Fault::ServerError}, Case{"closed midway", Fault::CloseMidway},
                          Case{"stalled past the time-out", Fault::Stall}}) {
        std::filesystem::remove_all(_folder / "cache");
        _server.SetFile("/tilewick-2.apk", _package, c.Answer);
        Updater& updater = Make(15.0, 0.5);
        CheckAndSettle();
        EXPECT_EQ(_states, (std::vector{UpdateState::None, UpdateState::Downloading, UpdateState::Available}))
            << c.What;
        EXPECT_FALSE(std::filesystem::exists(CacheFile("tilewick-2.apk.part"))) << c.What;
        EXPECT_FALSE(std::filesystem::exists(CacheFile("tilewick-2.apk"))) << c.What;

        _server.SetFile("/tilewick-2.apk", _package);
        updater.Act();
        Settle();
        EXPECT_EQ(updater.State(), UpdateState::Ready) << c.What;
    }
    EXPECT_TRUE(Warnings().empty()) << "failed downloads are silent";
}

TEST_F(UpdaterTest, ADownloadLongerThanTheRecordSaysOrTheCapFails) {
    struct Case {
        std::string What;
        int64_t Announced;  // 0: the record gives no size
        uint64_t Cap;
    };
    const uint64_t noCap = Updater::DefaultServer().MaxPackageBytes;
    for (const Case& c : {Case{"longer than announced", PackageBytes / 2, noCap},
                          Case{"no size and longer than the cap", 0, PackageBytes / 2},
                          Case{"announced beyond the cap", PackageBytes * 2, PackageBytes / 2}}) {
        std::filesystem::remove_all(_folder / "cache");
        _server.SetVersionJson(Record(2, "tilewick-2.apk", _sha, "1.2", c.Announced));
        Make(15.0, 300.0, c.Cap);
        CheckAndSettle();
        EXPECT_EQ(_states, (std::vector{UpdateState::None, UpdateState::Downloading, UpdateState::Available}))
            << c.What;
        EXPECT_FALSE(std::filesystem::exists(CacheFile("tilewick-2.apk.part"))) << c.What;
        EXPECT_FALSE(std::filesystem::exists(CacheFile("tilewick-2.apk"))) << c.What;
    }
    // Within both, the same package downloads.
    _server.SetVersionJson(Record(2, "tilewick-2.apk", _sha, "1.2", 0));
    Make(15.0, 300.0, PackageBytes);
    CheckAndSettle();
    EXPECT_EQ(_updater->State(), UpdateState::Ready);
    EXPECT_TRUE(Warnings().empty()) << "failed downloads are silent";
}

TEST_F(UpdaterTest, ThePackageStreamsIntoThePartFileWithRisingProgress) {
    _server.SetFile("/tilewick-2.apk", _package, Fault::HoldHalf);
    Updater& updater = Make();
    updater.CheckIfDue(true);
    std::vector<float> progress;
    for (int i = 0; i < 60000 && (progress.empty() || progress.back() < 0.5f); ++i) {
        Frame();
        if (progress.empty() || progress.back() != updater.Progress()) progress.push_back(updater.Progress());
    }
    EXPECT_EQ(progress.back(), 0.5f) << "half the announced length has arrived";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(updater.State(), UpdateState::Downloading);
    EXPECT_TRUE(std::filesystem::exists(CacheFile("tilewick-2.apk.part")));
    EXPECT_FALSE(std::filesystem::exists(CacheFile("tilewick-2.apk")));
    _server.Resume();
    Settle();
    EXPECT_EQ(updater.State(), UpdateState::Ready);
    EXPECT_GE(updater.Progress(), 0.5f) << "keeps the last value seen";
    EXPECT_FALSE(std::filesystem::exists(CacheFile("tilewick-2.apk.part")));
}

TEST_F(UpdaterTest, TheDigestRunsOnAWorkerThread) {
    // The pool's one worker is kept busy: a digest run on the main thread would not notice.
    std::atomic<bool> release{false};
    std::filesystem::create_directories(_folder / "cache");
    for (const bool cached : {false, true}) {
        release = false;
        const auto blocker = _services->Workers->Run([&release] {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return 0;
        });
        if (!cached) std::filesystem::remove(CacheFile("tilewick-2.apk"));
        Updater& updater = Make();
        updater.CheckIfDue(true);
        // Until the whole package has arrived (or the cached one is found), then a while longer.
        for (int i = 0; i < 60000; ++i) {
            std::error_code ignored;
            if (cached ||
                std::filesystem::file_size(CacheFile("tilewick-2.apk.part"), ignored) == _package.size())
                break;
            Frame();
        }
        for (int i = 0; i < 100; ++i) Frame();
        EXPECT_EQ(updater.State(), cached ? UpdateState::None : UpdateState::Downloading);
        EXPECT_EQ(_host.Running(), 1u) << "waiting for the worker";
        release = true;
        Settle();
        EXPECT_EQ(updater.State(), UpdateState::Ready) << cached;
    }
}

TEST_F(UpdaterTest, ATapWhileACheckRunsDoesNothing) {
    SetNetwork(NetworkReachability::MobileData);
    Updater& updater = Make();
    CheckAndSettle();
    ASSERT_EQ(updater.State(), UpdateState::Available);
    _server.SetVersionJson(Record(2, "tilewick-2.apk", _sha), 200, Fault::HoldHalf);
    updater.CheckIfDue(true);
    for (int i = 0; i < 20; ++i) Frame();
    updater.Act();
    EXPECT_EQ(updater.State(), UpdateState::Available);
    _server.Resume();
    Settle();
    EXPECT_EQ(_server.CountHits("/tilewick-2.apk"), 0);
    EXPECT_EQ(updater.State(), UpdateState::Available);
}

TEST_F(UpdaterTest, ChecksAreSpacedUnlessForcedAndEachAddressIsNew) {
    Updater& updater = Make();
    updater.CheckIfDue(false);
    Settle();
    EXPECT_EQ(VersionChecks(), 1) << "the first check is always due";
    _clock->Advance(600.0);
    updater.CheckIfDue(false);
    updater.OnResume();
    EXPECT_EQ(_host.Running(), 0u);
    updater.CheckIfDue(true);
    Settle();
    _clock->Advance(Updater::CheckEverySeconds - 1.0);
    updater.OnResume();
    EXPECT_EQ(_host.Running(), 0u) << "spaced from the forced check";
    _clock->Advance(2.0);
    updater.OnResume();
    Settle();
    const auto hits = _server.Hits();
    std::vector<std::string> times;
    for (const auto& hit : hits)
        if (hit.Path == "/version.json") times.push_back(hit.T);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NE(times[0], times[1]);
    EXPECT_NE(times[1], times[2]);
}

TEST_F(UpdaterTest, TheDesktopMakesNoRequest) {
    _services->Phone = platform::PhoneServices::Unsupported();
    Updater& updater = Make();
    updater.CheckIfDue(true);
    updater.OnResume();
    updater.Act();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(_host.Running(), 0u);
    EXPECT_TRUE(_server.Hits().empty());
    EXPECT_EQ(updater.State(), UpdateState::None);
    EXPECT_TRUE(Warnings().empty());
}

// A platform's own way to the package, as a page's service worker is: it names the release server
// and, asked for a release's package, writes what it was told to into the file, or fails.
class ScriptedPackageSource final : public platform::PackageSource {
public:
    struct Asked {
        std::string Url;
        std::filesystem::path File;
        uint64_t MaxBytes;
        int32_t VersionCode;
    };

    ScriptedPackageSource(std::string baseUrl, std::optional<std::string> bytes)
        : _baseUrl(std::move(baseUrl)), _bytes(std::move(bytes)) {}

    std::optional<std::string> ReleaseBaseUrl() const override { return _baseUrl; }
    std::unique_ptr<platform::WebRequest> Fetch(const std::string& url, const std::filesystem::path& file,
                                                double, uint64_t maxBytes, int32_t versionCode) override {
        asked.push_back({url, file, maxBytes, versionCode});
        if (_bytes) WriteFile(file, *_bytes);
        return std::make_unique<Ended>(url, _bytes.has_value());
    }

    std::vector<Asked> asked;

private:
    class Ended final : public platform::WebRequest {
    public:
        Ended(const std::string& url, bool succeeded) : WebRequest(url) {
            ShowDone(succeeded, succeeded ? "" : "no such build", {});
        }
        void Abort() override {}
    };

    std::string _baseUrl;
    std::optional<std::string> _bytes;
};

TEST_F(UpdaterTest, APlatformsPackageSourceNamesTheServerAndFetchesThePackageThatIsThenVerified) {
    EXPECT_EQ(Updater::AppServer().BaseUrl, Updater::DefaultServer().BaseUrl)
        << "a phone's releases are at the build's address";
    const std::string mismatch = "[Tilewick] Downloaded update failed its SHA-256 check; discarded.";
    struct Case {
        std::string What;
        std::optional<std::string> Bytes;  // none: the fetch fails
        UpdateState Ends;
        std::vector<std::string> Warnings;
    };
    const std::vector<Case> cases = {
        {"the package", _package, UpdateState::Ready, {}},
        {"other bytes", "another build's index", UpdateState::Available, {mismatch}},
        {"a failed fetch", std::nullopt, UpdateState::Available, {}},
    };
    for (const Case& c : cases) {
        _warnings.Clear();
        std::filesystem::remove_all(_folder / "cache");
        const auto source = std::make_shared<ScriptedPackageSource>(_server.BaseUrl(), c.Bytes);
        _services->Phone.Packages = source;
        _updater = std::make_unique<Updater>(_host);
        CheckAndSettle();
        EXPECT_EQ(_updater->State(), c.Ends) << c.What;
        EXPECT_EQ(_server.CountHits("/tilewick-2.apk"), 0) << c.What << ": the source fetched it";
        ASSERT_EQ(source->asked.size(), 1u) << c.What;
        EXPECT_EQ(source->asked[0].Url, _server.BaseUrl() + "tilewick-2.apk") << c.What;
        EXPECT_EQ(source->asked[0].File, CacheFile("tilewick-2.apk.part")) << c.What;
        EXPECT_EQ(source->asked[0].MaxBytes, static_cast<uint64_t>(PackageBytes)) << c.What;
        EXPECT_EQ(source->asked[0].VersionCode, 2) << c.What;
        EXPECT_EQ(std::filesystem::exists(CacheFile("tilewick-2.apk")), c.Ends == UpdateState::Ready)
            << c.What;
        EXPECT_FALSE(std::filesystem::exists(CacheFile("tilewick-2.apk.part"))) << c.What;
        EXPECT_EQ(Warnings(), c.Warnings) << c.What;
    }
    EXPECT_EQ(VersionChecks(), 3) << "every check went to the address the source named";
}

// Ready, then a tap, with the installer as scripted.
class InstallTest : public UpdaterTest {
protected:
    Updater& MakeReady() {
        Updater& updater = Make();
        CheckAndSettle();
        EXPECT_EQ(updater.State(), UpdateState::Ready);
        return updater;
    }
    int Calls(Call call) const { return _phone->CountCalls(call); }
};

TEST_F(InstallTest, ATapInstallsTheVerifiedPackageAndTheStatusIsPolledEveryHalfSecond) {
    Updater& updater = MakeReady();
    updater.Act();
    EXPECT_EQ(updater.State(), UpdateState::Installing);
    ASSERT_EQ(Calls(Call::Install), 1);
    EXPECT_EQ(_phone->Installed(), std::vector<std::string>{CacheFile("tilewick-2.apk").string()});

    std::vector<int> polls;
    for (int i = 0; i < 8; ++i) {
        updater.Tick(0.125f);
        polls.push_back(Calls(Call::Status));
    }
    EXPECT_EQ(polls, (std::vector{0, 0, 0, 1, 1, 1, 1, 2}));
    updater.Tick(10.0f);
    EXPECT_EQ(Calls(Call::Status), 3) << "one poll however long the frame";

    updater.CheckIfDue(true);
    updater.Act();
    EXPECT_EQ(_host.Running(), 0u) << "no check while installing";
    EXPECT_EQ(updater.State(), UpdateState::Installing);
    EXPECT_EQ(Calls(Call::Install), 1);
}

TEST_F(InstallTest, OnlyAStatusBeginningWithFailedEndsTheInstall) {
    struct Case {
        std::optional<std::string> Status;
        bool Fails;
    };
    const std::vector<Case> cases = {
        {"installed", false}, {std::nullopt, false},       {"Failed: odd case", false},
        {" failed", false},   {"failed: disk full", true}, {"failed", true},
    };
    Updater& updater = MakeReady();
    for (const Case& c : cases) {
        _warnings.Clear();
        _phone->SetStatus(c.Status);
        updater.Act();
        ASSERT_EQ(updater.State(), UpdateState::Installing);
        updater.Tick(0.5f);
        if (c.Fails) {
            EXPECT_EQ(updater.State(), UpdateState::Ready);
            EXPECT_EQ(Warnings(), std::vector<std::string>{"[Tilewick] Update install " + *c.Status});
        } else {
            EXPECT_EQ(updater.State(), UpdateState::Installing);
            EXPECT_TRUE(Warnings().empty());
            _phone->SetStatus("failed");
            updater.Tick(0.5f);
            ASSERT_EQ(updater.State(), UpdateState::Ready);
        }
    }
}

TEST_F(InstallTest, WithoutPermissionTheSettingsOpenAndFocusWithPermissionInstallsWithoutATap) {
    _phone->SetCanInstall(false);
    Updater& updater = MakeReady();
    updater.Act();
    EXPECT_EQ(updater.State(), UpdateState::NeedsPermission);
    EXPECT_EQ(Calls(Call::OpenInstallSettings), 1);
    EXPECT_EQ(Calls(Call::Install), 0);

    // Back without permission: an ordinary check, when one is due.
    updater.OnResume();
    EXPECT_EQ(_host.Running(), 0u);
    EXPECT_EQ(updater.State(), UpdateState::NeedsPermission);
    _clock->Advance(Updater::CheckEverySeconds);
    updater.OnResume();
    EXPECT_EQ(_host.Running(), 1u);
    Settle();
    EXPECT_EQ(VersionChecks(), 2);
    EXPECT_EQ(updater.State(), UpdateState::Ready) << "the same release, its package verified again";
    updater.Act();
    ASSERT_EQ(updater.State(), UpdateState::NeedsPermission);

    _phone->SetCanInstall(true);
    updater.OnResume();
    EXPECT_EQ(updater.State(), UpdateState::Installing);
    EXPECT_EQ(Calls(Call::Install), 1);
    EXPECT_EQ(VersionChecks(), 2);
}

TEST_F(InstallTest, AMissingOrFailingInstallerReturnsToReadyWithOneWarning) {
    Updater& updater = MakeReady();
    _phone->Fail(Call::Install, "install refused");
    updater.Act();
    EXPECT_EQ(updater.State(), UpdateState::Ready);
    EXPECT_EQ(Warnings(),
              std::vector<std::string>{"[Tilewick] Could not start the update install: install refused"});

    // Installing, then the status cannot be read.
    _warnings.Clear();
    _phone->Succeed(Call::Install);
    _phone->Fail(Call::Status, "gone");
    updater.Act();
    ASSERT_EQ(updater.State(), UpdateState::Installing);
    updater.Tick(0.5f);
    EXPECT_EQ(updater.State(), UpdateState::Ready);
    EXPECT_EQ(Warnings(),
              std::vector<std::string>{"[Tilewick] Update install failed: installer unavailable"});

    // canInstall itself fails: no permission is assumed on focus, and a tap reports it.
    _warnings.Clear();
    _phone->Fail(Call::CanInstall, "no method");
    updater.Act();
    EXPECT_EQ(updater.State(), UpdateState::Ready);
    EXPECT_EQ(Warnings(),
              std::vector<std::string>{"[Tilewick] Could not start the update install: no method"});
}

TEST_F(InstallTest, ATapOnReadyDuringACheckKeepsTheInstall) {
    Updater& updater = MakeReady();
    _server.SetVersionJson(Record(2, "tilewick-2.apk", _sha), 200, Fault::HoldHalf);
    updater.CheckIfDue(true);
    for (int i = 0; i < 20; ++i) Frame();
    updater.Act();
    ASSERT_EQ(updater.State(), UpdateState::Installing);
    _server.Resume();
    Settle();
    EXPECT_EQ(updater.State(), UpdateState::Installing);
}

}  // namespace
}  // namespace tilewick
