#pragma once

#include "game/ReleaseInfo.h"
#include "game/ReleaseServer.h"
#include "game/UpdateState.h"
#include "platform/FileDigest.h"
#include "platform/Routine.h"
#include "platform/RoutineHost.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tilewick {

// Keeps the game up to date on Android: asks the release server for "version.json", downloads a newer
// package into the cache (straight into a ".part" file, never into memory, through the phone's package
// source: a web download on a phone, the service worker in a page), verifies its SHA-256 on a worker
// thread and hands it to the phone's package installer. Where there is no installer (the
// desktop) it is not supported and makes no request at all.
// Failures become states, plus at most one warning each beginning with "[Tilewick] ".
// Threads: main thread only. The routines run on `host`, which must not resume them after the updater
// is gone (the controller owns both for the whole run).
class Updater {
public:
    // The build's release server (the CMake cache variable TILEWICK_RELEASE_BASE_URL).
    static const std::string_view BaseUrl;
    static constexpr double CheckTimeoutSeconds = 15.0;
    static constexpr double DownloadTimeoutSeconds = 300.0;
    // The least spacing of checks that are not forced.
    static constexpr float CheckEverySeconds = 1200.0f;
    // Seconds between polls of the install status.
    static constexpr float StatusPollSeconds = 0.5f;
    // The installed version code when it cannot be read: no release counts as newer.
    static constexpr int32_t UnknownVersionCode = 2147483647;

    static ReleaseServer DefaultServer();
    // The server this app's releases come from: the default one, at the address the platform's
    // package source names when it names one (a page: its own folder).
    static ReleaseServer AppServer();
    // True for an address that begins with "http://" or "https://" in any letter case.
    static bool IsWebAddress(std::string_view address);

    // With AppServer().
    explicit Updater(platform::RoutineHost& host);
    Updater(platform::RoutineHost& host, ReleaseServer server);
    Updater(const Updater&) = delete;
    Updater& operator=(const Updater&) = delete;

    UpdateState State() const { return _state; }
    // Download progress 0..1; keeps its last value when a download ends.
    float Progress() const { return _progress; }
    // The version name of the release on offer, "" while none was found.
    std::string_view VersionName() const;

    // Starts a release check unless one or a download runs, an install runs, or (unless `force`) the
    // last check started less than CheckEverySeconds ago.
    void CheckIfDue(bool force);
    // The app regained focus: resumes an install that waited for permission, or runs a due check.
    void OnResume();
    // A tap on the update pill: downloads when Available, installs when Ready or NeedsPermission.
    void Act();
    // Once per frame with the frame's seconds: polls the install status while Installing.
    void Tick(float dt);
    // Whether Tick needs every frame: while Installing (its poll counts the frames' time).
    bool Polling() const { return _state == UpdateState::Installing; }

private:
    // The outcome of a digest check: matched, or not; no result when the file could not be read.
    using Verdict = std::optional<bool>;

    static bool Supported();
    platform::Routine Check();
    platform::Routine Download();
    // The package's address: `apk` itself when it begins with "http://" or "https://" in any letter
    // case, otherwise `apk` appended to the base address.
    std::string ApkUrl() const;
    // The most bytes the download takes: the size the record announces, when it gives one, and never
    // more than the server's MaxPackageBytes.
    uint64_t PackageLimit() const;
    // Runs on a worker thread: reads only its arguments (the digest service outlives the pool).
    static Verdict Matches(const platform::FileDigest& digests, const std::string& path,
                           const std::string& expectedSha256);
    void Install();
    static bool CanInstall();
    static std::string InstallerStatus();
    static int32_t InstalledVersionCode();
    static bool OnLocalNetwork();
    static void Warn(const std::string& message);

    platform::RoutineHost& _host;
    ReleaseServer _server;
    float _lastCheck;
    float _statusPoll = 0.0f;
    std::optional<ReleaseInfo> _release;
    std::string _apkPath;
    bool _busy = false;
    UpdateState _state = UpdateState::None;
    float _progress = 0.0f;
};

}  // namespace tilewick
