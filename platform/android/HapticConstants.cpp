#include "platform/android/HapticConstants.h"

namespace tilewick::platform::android {

int32_t HapticConstant(HapticFeedback kind, int32_t sdk) {
    const bool modern = sdk >= ModernSdk;
    switch (kind) {
        case HapticFeedback::Tick:
            return ClockTick;
        case HapticFeedback::Tap:
            return VirtualKey;
        case HapticFeedback::Reject:
            return modern ? Reject : LongPress;
        case HapticFeedback::Confirm:
            return modern ? Confirm : KeyboardTap;
        case HapticFeedback::StrongConfirm:
            return modern ? Confirm : LongPress;
    }
    return VirtualKey;
}

}  // namespace tilewick::platform::android
