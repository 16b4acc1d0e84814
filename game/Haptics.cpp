#include "game/Haptics.h"

#include "platform/AndroidError.h"
#include "platform/Services.h"

#include <atomic>
#include <exception>
#include <memory>
#include <string>

namespace tilewick {
namespace {

using platform::AndroidObjectRef;
using platform::AndroidType;
using platform::AndroidValue;

struct HapticsState {
    // The activity's decor view and the device's API level: written on the main thread by the first
    // operation, before any action is posted, and never refreshed.
    AndroidObjectRef View;
    int Sdk = 0;
    // The off-switch, one way (false to true). Written on the main thread and by the posted actions on
    // the Android UI thread, hence atomic.
    std::atomic<bool> Broken{false};
};

// Never destroyed: nothing is released at shutdown, and a late UI-thread action may still reach it.
HapticsState& State() {
    static HapticsState* const state = new HapticsState();
    return *state;
}

AndroidObjectRef ObjectOrThrow(const AndroidValue& value, const char* what) {
    const auto* object = std::get_if<AndroidObjectRef>(&value);
    if (object == nullptr || *object == nullptr)
        throw platform::AndroidError(std::string(what) + " returned null");
    return *object;
}

// Fetches the decor view and the API level.
void FetchView(platform::AndroidBridge& bridge, HapticsState& state) {
    const AndroidObjectRef activity = bridge.CurrentActivity();
    const AndroidObjectRef window =
        ObjectOrThrow(bridge.Call(activity, "getWindow", AndroidType::Object, {}), "getWindow()");
    AndroidObjectRef view =
        ObjectOrThrow(bridge.Call(window, "getDecorView", AndroidType::Object, {}), "getDecorView()");
    const AndroidObjectRef version = bridge.FindClass("android.os.Build$VERSION");
    const AndroidValue sdk = bridge.GetStaticField(version, "SDK_INT", AndroidType::Int);
    state.Sdk = std::get<int32_t>(sdk);
    state.View = std::move(view);
}

}  // namespace

void Haptics::PickUp() {
    Perform(ClockTick, ClockTick);
}

void Haptics::Drop() {
    Perform(VirtualKey, VirtualKey);
}

void Haptics::Invalid() {
    Perform(Reject, LongPress);
}

void Haptics::Clear() {
    Perform(Confirm, KeyboardTap);
}

void Haptics::BigClear() {
    Perform(Confirm, LongPress);
}

void Haptics::GameOver() {
    Perform(Reject, LongPress);
}

void Haptics::Perform(int modern, int legacy) {
    HapticsState& state = State();
    if (state.Broken.load()) return;
    std::string failure;
    try {
        platform::Services& services = platform::Services::Current();
        platform::AndroidBridge& bridge = *services.Android;
        if (state.View == nullptr) FetchView(bridge, state);
        const int32_t constant = state.Sdk >= ModernSdk ? modern : legacy;
        // The action runs later, maybe after the bridge is gone (the desktop entry destroys it at exit):
        // it holds the bridge only weakly, and a bridge that is gone has nothing left to vibrate.
        bridge.PostToUiThread([weakBridge = std::weak_ptr(services.Android), view = state.View, constant] {
            try {
                if (const auto live = weakBridge.lock())
                    (void)live->Call(view, "performHapticFeedback", AndroidType::Bool,
                                     {AndroidValue(constant)});
            } catch (...) {
                // Off the main thread nothing is logged; the switch only stops later operations.
                State().Broken.store(true);
            }
        });
        return;
    } catch (const std::exception& error) {
        failure = error.what();
    } catch (...) {
        failure = "unknown error";
    }
    state.Broken.store(true);
    platform::Services::Current().Logger->Warning("Haptics disabled: " + failure);
}

void Haptics::Reset() {
    HapticsState& state = State();
    state.View = nullptr;
    state.Sdk = 0;
    state.Broken.store(false);
}

}  // namespace tilewick
