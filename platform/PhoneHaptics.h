#pragma once

#include <functional>

#include "platform/HapticFeedback.h"

namespace tilewick::platform {

// The phone's haptic feedback.
// Threads: Perform on the main thread; the pulse itself runs later on the phone's UI thread, and so
// does `failed`.
class PhoneHaptics {
public:
    virtual ~PhoneHaptics() = default;
    // Asks for one pulse of `kind`. Throws PhoneError when the request cannot be made at all (off the
    // phone, or the phone's view cannot be reached); `failed` runs when the pulse itself fails later.
    virtual void Perform(HapticFeedback kind, std::function<void()> failed) = 0;
};

}  // namespace tilewick::platform
