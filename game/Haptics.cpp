#include "game/Haptics.h"

#include "platform/Services.h"

#include <exception>
#include <string>

namespace tilewick {

using platform::HapticFeedback;

void Haptics::PickUp() {
    Perform(HapticFeedback::Tick);
}

void Haptics::Drop() {
    Perform(HapticFeedback::Tap);
}

void Haptics::Invalid() {
    Perform(HapticFeedback::Reject);
}

void Haptics::Clear() {
    Perform(HapticFeedback::Confirm);
}

void Haptics::BigClear() {
    Perform(HapticFeedback::StrongConfirm);
}

void Haptics::GameOver() {
    Perform(HapticFeedback::Reject);
}

void Haptics::Perform(HapticFeedback kind) {
    if (_off->load()) return;
    std::string failure;
    try {
        platform::Services& services = platform::Services::Current();
        // Off the main thread nothing is logged; the switch only stops later operations.
        services.Phone.Haptics->Perform(kind, [off = _off] { off->store(true); });
        return;
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "unknown error";
    }
    _off->store(true);
    platform::Services::Current().Logger->Warning("Haptics disabled: " + failure);
}

}  // namespace tilewick
