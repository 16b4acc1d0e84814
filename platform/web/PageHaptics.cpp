#include "platform/web/PageHaptics.h"

#include <emscripten.h>

#include <array>
#include <cstdint>

#include "platform/PhoneError.h"

namespace tilewick::web {
namespace {

using platform::HapticFeedback;

// On and off times in milliseconds, on first. Each is short enough to finish before the next thing the
// player does, and each kind feels different: a tick, a tap, a double confirm, a stuttering reject and
// a long press.
struct Pattern {
    HapticFeedback Kind;
    std::array<int32_t, 5> Steps;
    int32_t Count;
};
constexpr std::array<Pattern, 5> Patterns{{
    {HapticFeedback::Tick, {8}, 1},
    {HapticFeedback::Tap, {18}, 1},
    {HapticFeedback::Confirm, {14, 45, 14}, 3},
    {HapticFeedback::Reject, {30, 40, 30, 40, 30}, 5},
    {HapticFeedback::StrongConfirm, {70}, 1},
}};

// clang-format off
// False when the page has no vibration interface. A browser that declines one pattern (no gesture yet,
// a hidden page) says so by its result, which, as on the phone, is not a failure.
EM_JS(bool, Vibrate, (const int32_t* steps, int32_t count), {
    if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return false;
    navigator.vibrate(Array.from(HEAP32.subarray(steps >> 2, (steps >> 2) + count)));
    return true;
});
// clang-format on

}  // namespace

void PageHaptics::Perform(HapticFeedback kind, std::function<void()>) {
    for (const Pattern& pattern : Patterns) {
        if (pattern.Kind != kind) continue;
        if (!Vibrate(pattern.Steps.data(), pattern.Count))
            throw platform::PhoneError("this browser cannot vibrate");
        return;
    }
}

}  // namespace tilewick::web
