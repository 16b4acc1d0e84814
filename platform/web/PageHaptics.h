#pragma once

#include "platform/PhoneHaptics.h"

namespace tilewick::web {

// The phone's haptics in a page: each kind of feedback is a short vibration pattern of its own through
// the browser's vibration interface. A browser without one refuses every request (PhoneError), so the
// game switches haptics off after its one warning. Main thread only.
class PageHaptics final : public platform::PhoneHaptics {
public:
    void Perform(platform::HapticFeedback kind, std::function<void()> failed) override;
};

}  // namespace tilewick::web
