#include "platform/testing/ScriptedPhone.h"

#include <algorithm>

#include "platform/PhoneError.h"
#include "platform/WebPackageSource.h"
#include "platform/android/HapticConstants.h"

namespace tilewick::platform::testing {

PhoneServices ScriptedPhone::Serve(const std::shared_ptr<ScriptedPhone>& phone) {
    return PhoneServices{phone, phone, phone, phone, std::make_shared<WebPackageSource>()};
}

void ScriptedPhone::Enter(Call call) {
    _calls.push_back(call);
    if (const auto failure = _failures.find(call); failure != _failures.end())
        throw PhoneError(failure->second);
}

int ScriptedPhone::CountCalls(Call call) const {
    return static_cast<int>(std::count(_calls.begin(), _calls.end(), call));
}

void ScriptedPhone::Perform(HapticFeedback kind, std::function<void()> failed) {
    Enter(Call::Haptics);
    _posted.push_back({kind, std::move(failed)});
}

int ScriptedPhone::RunUiThread() {
    std::vector<Pulse> posted;
    posted.swap(_posted);
    for (Pulse& pulse : posted) {
        try {
            Enter(Call::Pulse);
            _pulses.push_back(android::HapticConstant(pulse.Kind, _sdk));
        } catch (const PhoneError&) {
            if (pulse.Failed) pulse.Failed();
        }
    }
    return static_cast<int>(posted.size());
}

bool ScriptedPhone::CanInstall() {
    Enter(Call::CanInstall);
    return _canInstall;
}

void ScriptedPhone::Install(const std::string& packagePath) {
    Enter(Call::Install);
    _installed.push_back(packagePath);
    if (_statusAfterInstall) _status = _statusAfterInstall;
}

void ScriptedPhone::OpenInstallSettings() {
    Enter(Call::OpenInstallSettings);
}

std::optional<std::string> ScriptedPhone::Status() {
    Enter(Call::Status);
    return _status;
}

int32_t ScriptedPhone::VersionCode() {
    Enter(Call::VersionCode);
    return _versionCode;
}

NetworkReachability ScriptedPhone::Current() {
    Enter(Call::Network);
    return _network;
}

}  // namespace tilewick::platform::testing
