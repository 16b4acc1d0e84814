#pragma once

#include "platform/AppInfo.h"
#include "platform/AudioDevice.h"
#include "platform/AudioOutput.h"
#include "platform/Clock.h"
#include "platform/FileDigest.h"
#include "platform/Log.h"
#include "platform/PhoneServices.h"
#include "platform/Preferences.h"
#include "platform/RandomSource.h"
#include "platform/Wake.h"
#include "platform/WebClient.h"
#include "platform/WorkerPool.h"

#include <memory>

namespace tilewick::platform {

// The one set of platform services the game reaches, the way game code reaches an engine's static
// API: the app (or a test, or the tool) makes a set, installs it at start-up with Install, and the
// game asks Current(). A set is complete: Install refuses one with a member missing, so the game never
// checks for one. Any member may be replaced by another before the game starts (a capturing log, a
// scripted phone, a hand-stepped clock). The desktop's set comes from
// MakeDesktopServices (platform/desktop/DesktopStartup.h). Display and input belong to the App, not here.
// Threads: installed and read on the main thread; each member documents its own threads.
class Services {
public:
    std::unique_ptr<platform::Log> Logger;
    std::unique_ptr<platform::Clock> Clocks;
    std::unique_ptr<platform::RandomSource> Random;
    std::unique_ptr<platform::AppInfo> Info;
    std::unique_ptr<platform::Preferences> Prefs;
    std::unique_ptr<platform::AudioOutput> Audio;
    // Declared before the pool: tasks running on it may use the digest until the pool has stopped.
    std::unique_ptr<platform::FileDigest> Digests;
    std::unique_ptr<platform::WorkerPool> Workers;
    std::unique_ptr<platform::WebClient> Web;
    // Haptics, the package installer, the installed version code and the network kind.
    platform::PhoneServices Phone;

    // Makes `services` the current set (null uninstalls). The set must outlive its installation.
    // Throws std::invalid_argument naming the first member missing, and installs nothing then.
    static void Install(Services* services);
    // The installed set; installing one before the game runs is the app's job (asserted).
    static Services& Current();
    static bool Installed();

    // Once per frame, before the game's own frame step: runs the tasks of a pool without threads, then
    // refreshes the web requests' views.
    void BeginFrame();
    // When the next frame must run for the set's own work: at once while a worker task or a web
    // request is under way (their results are read in frames) or the audio output is playing a sound
    // (or holds one for a later start); otherwise Never.
    Wake NextWake() const;
};

}  // namespace tilewick::platform
