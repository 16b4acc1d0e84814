#pragma once

namespace tilewick::platform {

// The kinds of short tactile response a phone gives; each phone maps a kind onto its own patterns.
enum class HapticFeedback {
    Tick,           // something picked up
    Tap,            // something put down
    Reject,         // something refused, or an ending
    Confirm,        // a success
    StrongConfirm,  // a large success
};

}  // namespace tilewick::platform
