#include "game/Haptics.h"

#include "platform/Services.h"

#include <atomic>
#include <exception>
#include <string>

namespace tilewick {
namespace {

using platform::HapticFeedback;

// The off-switch, one way (false to true). Written on the main thread and by failing pulses on the
// phone's UI thread, hence atomic. Never destroyed: a late UI-thread failure may still reach it.
std::atomic<bool>& Broken() {
    static auto* const broken = new std::atomic<bool>(false);
    return *broken;
}

}  // namespace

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
    if (Broken().load()) return;
    std::string failure;
    try {
        platform::Services& services = platform::Services::Current();
        // Off the main thread nothing is logged; the switch only stops later operations.
        services.Phone.Haptics->Perform(kind, [] { Broken().store(true); });
        return;
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "unknown error";
    }
    Broken().store(true);
    platform::Services::Current().Logger->Warning("Haptics disabled: " + failure);
}

void Haptics::Reset() {
    Broken().store(false);
}

}  // namespace tilewick
