#pragma once

#include <cstdint>

#include "platform/HapticFeedback.h"

// Android's haptic feedback constants (android.view.HapticFeedbackConstants) and the one chosen for
// each kind: API level 30 brought CONFIRM and REJECT; older devices get the nearest older pattern.
// Plain C++, so that the phone build and the scripted stand-in share the one table.
namespace tilewick::platform::android {

inline constexpr int32_t LongPress = 0;
inline constexpr int32_t VirtualKey = 1;
inline constexpr int32_t KeyboardTap = 3;
inline constexpr int32_t ClockTick = 4;
inline constexpr int32_t Confirm = 16;
inline constexpr int32_t Reject = 17;

// The first API level that gets the modern constants.
inline constexpr int32_t ModernSdk = 30;

int32_t HapticConstant(HapticFeedback kind, int32_t sdk);

}  // namespace tilewick::platform::android
