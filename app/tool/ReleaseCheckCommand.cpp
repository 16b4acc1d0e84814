// release-check: runs the game's real updater, on the real HTTP client and worker thread, against a
// release server, with a stand-in for the phone. One JSON line per state change and per warning, until
// the state settles.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "app/tool/Command.h"
#include "app/tool/JsonOut.h"
#include "app/tool/Options.h"
#include "app/tool/StopSignals.h"
#include "app/tool/TemporaryFolder.h"
#include "game/Updater.h"
#include "platform/RoutineHost.h"
#include "platform/Services.h"
#include "platform/desktop/DesktopStartup.h"
#include "platform/desktop/net/UseNetwork.h"
#include "platform/testing/ScriptedPhone.h"

namespace tilewick::tool {
namespace {

using platform::testing::ScriptedPhone;

// The frame the tool steps, paced in real time as a phone would.
constexpr double FrameSeconds = 1.0 / 60.0;

struct CheckOptions {
    std::string BaseUrl;
    int32_t InstalledVersion = 1;
    std::string Cache;  // "" for a fresh temporary folder
    bool Lan = true;
    bool CanInstall = true;
    bool Tap = false;
};

CheckOptions Read(std::span<const std::string> args) {
    const Options options(
        args, {"--base-url", "--installed-version", "--cache", "--network", "--can-install"}, {"--tap"});
    CheckOptions read;
    read.BaseUrl = options.RequiredText("--base-url");
    if (!Updater::IsWebAddress(read.BaseUrl) || !read.BaseUrl.ends_with("/")) {
        throw UsageError("--base-url expects an http:// or https:// address ending in /");
    }
    read.InstalledVersion = options.I32("--installed-version", INT32_MIN, INT32_MAX).value_or(1);
    read.Cache = options.Text("--cache").value_or("");
    if (options.Has("--cache") && read.Cache.empty()) throw UsageError("--cache expects a folder");
    const std::string network = options.Text("--network").value_or("lan");
    if (network != "lan" && network != "mobile") throw UsageError("--network expects lan or mobile");
    read.Lan = network == "lan";
    const std::string canInstall = options.Text("--can-install").value_or("yes");
    if (canInstall != "yes" && canInstall != "no") throw UsageError("--can-install expects yes or no");
    read.CanInstall = canInstall == "yes";
    read.Tap = options.Has("--tap");
    return read;
}

// Never throws: it also runs inside the updater's warnings. A failed write shows in ferror(stdout).
void PrintLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Seconds since start-up, to the millisecond, so lines stay short.
double Seconds(const platform::Services& services) {
    return std::nearbyint(services.Clocks->RealtimeSinceStartup() * 1000.0) / 1000.0;
}

// The stand-in phone: the installed version code, the network kind, and an installer that answers
// canInstall as told and reports "installed" once asked to install.
std::shared_ptr<ScriptedPhone> StandInPhone(const CheckOptions& options) {
    auto phone = std::make_shared<ScriptedPhone>();
    phone->SetVersionCode(options.InstalledVersion);
    phone->SetNetwork(options.Lan ? platform::NetworkReachability::LocalAreaNetwork
                                  : platform::NetworkReachability::MobileData);
    phone->SetCanInstall(options.CanInstall);
    phone->SetStatus("idle");
    phone->SetStatusAfterInstall("installed");
    return phone;
}

// Runs the check until the state settles or a stop signal comes.
int CheckRelease(const CheckOptions& options, const StopSignals& stop) {
    std::unique_ptr<TemporaryFolder> temporary;
    std::filesystem::path cache;
    if (options.Cache.empty()) {
        temporary = std::make_unique<TemporaryFolder>("tilewick-release-check",
                                                      "cannot make a temporary cache folder");
        cache = temporary->Path();
    } else {
        cache = options.Cache;
        std::error_code error;
        std::filesystem::create_directories(cache, error);
        if (!std::filesystem::is_directory(cache, error))
            throw WorkError("cannot use the --cache folder " + options.Cache);
    }

    // Nothing is kept but the cache; the network is real, the phone a stand-in.
    platform::DesktopServicesOptions kept;
    kept.CacheFolder = cache;
    const platform::InstalledServices installed(kept);
    platform::Services& services = *installed;
    services.Logger = std::make_unique<platform::Log>([&services](std::string_view message) {
        JsonOut line;
        line.BeginObject().Key("t").Double(Seconds(services)).Key("warning").String(message).EndObject();
        PrintLine(line.Str());
    });
    platform::net::UseNetwork(services);
    const std::shared_ptr<ScriptedPhone> phone = StandInPhone(options);
    services.Phone = ScriptedPhone::Serve(phone);

    platform::RoutineHost host;
    ReleaseServer server = Updater::DefaultServer();
    server.BaseUrl = options.BaseUrl;
    Updater updater(host, server);
    UpdateState shown = updater.State();
    const auto report = [&] {
        if (updater.State() == shown) return;
        shown = updater.State();
        JsonOut line;
        line.BeginObject().Key("t").Double(Seconds(services)).Key("state").String(UpdateStateName(shown));
        line.Key("progress")
            .Float(updater.Progress())
            .Key("version")
            .String(updater.VersionName())
            .EndObject();
        PrintLine(line.Str());
    };

    // Each tap is made once: a tap that brings the same state back has been answered.
    bool tappedAvailable = false;
    bool tappedReady = false;
    updater.CheckIfDue(true);
    report();
    auto next = std::chrono::steady_clock::now();
    while (!stop.Received()) {
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(FrameSeconds));
        std::this_thread::sleep_until(next);
        services.BeginFrame();
        host.Step();
        updater.Tick(static_cast<float>(FrameSeconds));
        report();
        if (host.Running() > 0) continue;
        const UpdateState state = updater.State();
        // Installing settles once the installer has reported a status that is not a failure.
        if (state == UpdateState::Installing && phone->CountCalls(ScriptedPhone::Call::Status) == 0) continue;
        if (options.Tap && state == UpdateState::Available && !tappedAvailable) {
            tappedAvailable = true;
            updater.Act();
            report();
            continue;
        }
        if (options.Tap && state == UpdateState::Ready && !tappedReady) {
            tappedReady = true;
            updater.Act();
            report();
            continue;
        }
        break;
    }

    if (std::ferror(stdout)) throw WorkError("cannot write to stdout");
    // The updater answers an unreachable server with silence; the tool says why.
    if (updater.State() == UpdateState::None && !stop.Received()) {
        const std::string url = options.BaseUrl + "version.json";
        const auto probe = services.Web->Get(url, Updater::CheckTimeoutSeconds);
        while (!probe->IsDone() && !stop.Received()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            services.BeginFrame();
        }
        if (probe->IsDone() && !probe->Succeeded())
            throw WorkError("cannot read " + url + ": " + probe->Error());
    }
    return 0;
}

int RunReleaseCheck(std::span<const std::string> args) {
    const CheckOptions options = Read(args);
    StopSignals stop;
    const int code = CheckRelease(options, stop);
    // Stopped by a signal: everything the run made is gone by now, so it may end the process.
    stop.Deliver();
    return code;
}

const CommandRegistration registration{"release-check", RunReleaseCheck};

}  // namespace
}  // namespace tilewick::tool
