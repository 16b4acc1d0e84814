#include "game/Updater.h"

#include "platform/FileDigest.h"
#include "platform/Services.h"
#include "platform/WebRequest.h"

#include <cctype>
#include <exception>
#include <future>
#include <limits>
#include <system_error>
#include <utility>

#ifndef TILEWICK_RELEASE_BASE_URL
#error "TILEWICK_RELEASE_BASE_URL must be defined by the build"
#endif

namespace tilewick {
namespace {

// ASCII letter case only: addresses and hexadecimal digits.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// The worker's answer; a task the pool dropped unrun counts as a file that could not be read.
template <typename T>
T ResultOf(const platform::WorkerFuture<T>& future) {
    try {
        return future.Get();
    } catch (const std::exception&) {
        return T{};
    }
}

bool FileExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

void RemoveFile(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

const std::string_view Updater::BaseUrl = TILEWICK_RELEASE_BASE_URL;

bool Updater::IsWebAddress(std::string_view address) {
    return StartsWithIgnoringCase(address, "http://") || StartsWithIgnoringCase(address, "https://");
}

ReleaseServer Updater::DefaultServer() {
    return ReleaseServer{std::string(BaseUrl), CheckTimeoutSeconds, DownloadTimeoutSeconds};
}

ReleaseServer Updater::AppServer() {
    ReleaseServer server = DefaultServer();
    if (auto base = platform::Services::Current().Phone.Packages->ReleaseBaseUrl())
        server.BaseUrl = std::move(*base);
    return server;
}

Updater::Updater(platform::RoutineHost& host) : Updater(host, AppServer()) {}

Updater::Updater(platform::RoutineHost& host, ReleaseServer server)
    : _host(host), _server(std::move(server)), _lastCheck(-std::numeric_limits<float>::infinity()) {}

std::string_view Updater::VersionName() const {
    return _release ? std::string_view(_release->VersionName) : std::string_view();
}

void Updater::CheckIfDue(bool force) {
    if (!Supported() || _busy || _state == UpdateState::Installing) return;
    const float now = static_cast<float>(platform::Services::Current().Clocks->RealtimeSinceStartup());
    if (!force && now - _lastCheck < CheckEverySeconds) return;
    _lastCheck = now;
    _host.Start(Check());
}

void Updater::OnResume() {
    if (_state == UpdateState::NeedsPermission && CanInstall()) {
        Install();
    } else {
        CheckIfDue(false);
    }
}

void Updater::Act() {
    switch (_state) {
        case UpdateState::Available:
            if (!_busy) _host.Start(Download());
            break;
        case UpdateState::Ready:
        case UpdateState::NeedsPermission:
            Install();
            break;
        default:
            break;
    }
}

void Updater::Tick(float dt) {
    if (_state != UpdateState::Installing) return;
    _statusPoll = _statusPoll - dt;
    if (_statusPoll > 0.0f) return;
    _statusPoll = StatusPollSeconds;
    const std::string status = InstallerStatus();
    if (status.starts_with("failed")) {
        Warn("[Tilewick] Update install " + status);
        _state = UpdateState::Ready;
    }
}

bool Updater::Supported() {
    return platform::Services::Current().Phone.Installer->Supported();
}

platform::Routine Updater::Check() {
    _busy = true;
    bool download = false;
    try {
        platform::Services& services = platform::Services::Current();
        std::optional<ReleaseInfo> found;
        {
            const std::string url =
                _server.BaseUrl + "version.json?t=" + std::to_string(services.Clocks->UtcNowTicks());
            const std::unique_ptr<platform::WebRequest> request =
                services.Web->Get(url, _server.CheckTimeoutSeconds);
            co_await *request;
            // No network, an error status or the time-out: silent, the next due check tries again.
            if (request->Succeeded()) {
                std::string error;
                found = ReleaseInfo::Parse(request->Text(), error);
                if (!found) Warn("[Tilewick] Unreadable version.json: " + error);
            }
        }
        // A tap on a Ready pill may have started an install meanwhile; that state is not ours to change.
        if (_state == UpdateState::Installing) {
            _busy = false;
            co_return;
        }
        if (!found || found->VersionCode <= InstalledVersionCode()) {
            // A verified package stays offered.
            if (_state != UpdateState::Ready) _state = UpdateState::None;
            _busy = false;
            co_return;
        }
        // The new release replaces the one on offer only once its state is decided: while its cached
        // file is being verified, a tap still installs the package that was verified before.
        const std::string apkPath =
            (services.Info->CacheFolder() / ("tilewick-" + std::to_string(found->VersionCode) + ".apk"))
                .string();
        if (FileExists(apkPath)) {
            const auto verdict = services.Workers->Run(
                [digest = services.Digests.get(), path = apkPath, expected = found->Sha256] {
                    return Matches(*digest, path, expected);
                });
            co_await verdict;
            if (_state == UpdateState::Installing) {
                _busy = false;
                co_return;
            }
            // A cached file that fails (or cannot be read) stays; a later download replaces it.
            if (ResultOf(verdict) == Verdict(true)) {
                _release = std::move(found);
                _apkPath = apkPath;
                _state = UpdateState::Ready;
                _busy = false;
                co_return;
            }
        }
        _release = std::move(found);
        _apkPath = apkPath;
        _busy = false;
        if (OnLocalNetwork()) {
            download = true;
        } else {
            _state = UpdateState::Available;
        }
    } catch (const std::exception&) {
        _busy = false;
        co_return;
    }
    if (download) co_await Download();
}

platform::Routine Updater::Download() {
    _state = UpdateState::Downloading;
    _progress = 0.0f;
    _busy = true;
    const std::string apkPath = _apkPath;
    const std::string partial = apkPath + ".part";
    try {
        platform::Services& services = platform::Services::Current();
        bool succeeded = false;
        {
            const std::unique_ptr<platform::WebRequest> request = services.Phone.Packages->Fetch(
                ApkUrl(), partial, _server.DownloadTimeoutSeconds, PackageLimit(), _release->VersionCode);
            while (!request->IsDone()) {
                _progress = request->Progress();
                co_await platform::Routine::NextFrame();
            }
            succeeded = request->Succeeded();
        }
        if (succeeded) {
            const auto verdict = services.Workers->Run(
                [digest = services.Digests.get(), path = partial, expected = _release->Sha256] {
                    return Matches(*digest, path, expected);
                });
            co_await verdict;
            const Verdict matched = ResultOf(verdict);
            if (matched == Verdict(true)) {
                RemoveFile(apkPath);
                std::error_code moved;
                std::filesystem::rename(partial, apkPath, moved);
                if (!moved) {
                    _state = UpdateState::Ready;
                    _busy = false;
                    co_return;
                }
            } else if (matched == Verdict(false)) {
                Warn("[Tilewick] Downloaded update failed its SHA-256 check; discarded.");
            }
            // A package that could not be read back is discarded like a failed download, silently.
        }
    } catch (const std::exception&) {
        // Falls through to the failed download's ending.
    }
    RemoveFile(partial);
    _state = UpdateState::Available;
    _busy = false;
}

std::string Updater::ApkUrl() const {
    const std::string& apk = _release->Apk;
    if (IsWebAddress(apk)) return apk;
    return _server.BaseUrl + apk;
}

uint64_t Updater::PackageLimit() const {
    const int64_t announced = _release->Size;
    if (announced > 0 && static_cast<uint64_t>(announced) < _server.MaxPackageBytes)
        return static_cast<uint64_t>(announced);
    return _server.MaxPackageBytes;
}

Updater::Verdict Updater::Matches(const platform::FileDigest& digests, const std::string& path,
                                  const std::string& expectedSha256) {
    if (expectedSha256.empty() || !FileExists(path)) return false;
    const std::optional<std::string> digest = digests.Sha256(path);
    if (!digest) return std::nullopt;
    return EqualIgnoringCase(*digest, expectedSha256);
}

void Updater::Install() {
    try {
        platform::PackageInstaller& installer = *platform::Services::Current().Phone.Installer;
        if (installer.CanInstall()) {
            installer.Install(_apkPath);
            _state = UpdateState::Installing;
            _statusPoll = StatusPollSeconds;
        } else {
            _state = UpdateState::NeedsPermission;
            installer.OpenInstallSettings();
        }
    } catch (const std::exception& error) {
        Warn(std::string("[Tilewick] Could not start the update install: ") + error.what());
        _state = UpdateState::Ready;
    }
}

bool Updater::CanInstall() {
    try {
        return platform::Services::Current().Phone.Installer->CanInstall();
    } catch (const std::exception&) {
        return false;
    }
}

std::string Updater::InstallerStatus() {
    try {
        // No status yet has not failed.
        return platform::Services::Current().Phone.Installer->Status().value_or(std::string());
    } catch (const std::exception&) {
        return "failed: installer unavailable";
    }
}

int32_t Updater::InstalledVersionCode() {
    try {
        return platform::Services::Current().Phone.App->VersionCode();
    } catch (const std::exception&) {
        return UnknownVersionCode;
    }
}

bool Updater::OnLocalNetwork() {
    // A phone that cannot tell is asked as on mobile data: the tap decides.
    try {
        return platform::Services::Current().Phone.Network->Current() ==
               platform::NetworkReachability::LocalAreaNetwork;
    } catch (const std::exception&) {
        return false;
    }
}

void Updater::Warn(const std::string& message) {
    platform::Services& services = platform::Services::Current();
    services.Logger->Warning(message);
}

}  // namespace tilewick
