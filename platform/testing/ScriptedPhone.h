#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PhoneServices.h"

namespace tilewick::platform::testing {

// A scripted phone behind every phone service, for the tests and the tool: an API level, an installed
// version code, a network kind, an installer that answers as told, and haptic pulses that wait for
// RunUiThread (which plays the phone's UI thread) and are recorded as the Android constants the phone
// would use at that API level. Any call can be made to fail with a message. Every call is logged.
// Threads: one thread (the test's); RunUiThread plays the phone's UI thread on it.
class ScriptedPhone final : public PhoneHaptics,
                            public PackageInstaller,
                            public InstalledApp,
                            public NetworkKind {
public:
    enum class Call {
        Haptics,
        Pulse,
        CanInstall,
        Install,
        OpenInstallSettings,
        Status,
        VersionCode,
        Network
    };

    explicit ScriptedPhone(int32_t sdk = 30) : _sdk(sdk) {}

    // The services set served by `phone`; its packages come through the web client (WebPackageSource).
    static PhoneServices Serve(const std::shared_ptr<ScriptedPhone>& phone);

    void SetSdk(int32_t sdk) { _sdk = sdk; }
    void SetCanInstall(bool allowed) { _canInstall = allowed; }
    void SetStatus(std::optional<std::string> status) { _status = std::move(status); }
    // The status the installer reports once asked to install (the tool's "installed").
    void SetStatusAfterInstall(std::optional<std::string> status) { _statusAfterInstall = std::move(status); }
    void SetVersionCode(int32_t code) { _versionCode = code; }
    void SetNetwork(NetworkReachability network) { _network = network; }
    // From now on `call` throws PhoneError(message) (for Pulse: the pulse fails on the UI thread).
    void Fail(Call call, std::string message) { _failures[call] = std::move(message); }
    void Succeed(Call call) { _failures.erase(call); }

    // Runs the pulses posted so far, in order; returns how many ran.
    int RunUiThread();
    // The Android constant of every pulse that ran, in order.
    const std::vector<int32_t>& Pulses() const { return _pulses; }
    const std::vector<Call>& Calls() const { return _calls; }
    int CountCalls(Call call) const;
    // The package paths Install was given, in order.
    const std::vector<std::string>& Installed() const { return _installed; }

    void Perform(HapticFeedback kind, std::function<void()> failed) override;
    bool Supported() const override { return true; }
    bool CanInstall() override;
    void Install(const std::string& packagePath) override;
    void OpenInstallSettings() override;
    std::optional<std::string> Status() override;
    int32_t VersionCode() override;
    NetworkReachability Current() override;

private:
    // Logs the call, then throws if it was made to fail.
    void Enter(Call call);

    struct Pulse {
        HapticFeedback Kind;
        std::function<void()> Failed;
    };

    int32_t _sdk;
    bool _canInstall = true;
    std::optional<std::string> _status;
    std::optional<std::string> _statusAfterInstall;
    int32_t _versionCode = 1;
    NetworkReachability _network = NetworkReachability::LocalAreaNetwork;
    std::map<Call, std::string> _failures;
    std::vector<Pulse> _posted;
    std::vector<int32_t> _pulses;
    std::vector<Call> _calls;
    std::vector<std::string> _installed;
};

}  // namespace tilewick::platform::testing
