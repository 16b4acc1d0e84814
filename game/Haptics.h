#pragma once

#include <atomic>
#include <memory>

#include "platform/HapticFeedback.h"

namespace tilewick {

// Short tactile responses to game events through the phone's haptics service, one object for the
// game's run (the controller's). Its first failure switches it off for good (at most one warning,
// "Haptics disabled: " and the error's message); the game never sees an error.
// Threads: the operations are called on the main thread; the pulse itself runs later on the phone's
// UI thread, which may also switch it off.
class Haptics {
public:
    // A piece is picked up from the tray.
    void PickUp();
    // A piece is placed and clears nothing.
    void Drop();
    // A piece released on or near the board where it cannot go returns to the tray.
    void Invalid();
    // A placement clears one or two lines without emptying the board.
    void Clear();
    // A placement clears three or more lines, or empties the board.
    void BigClear();
    // The game ends.
    void GameOver();

private:
    void Perform(platform::HapticFeedback kind);

    // The off-switch, one way (false to true). Written on the main thread and by failing pulses on
    // the phone's UI thread, hence atomic; shared with the pulses still queued there, which may fail
    // after this object has gone.
    std::shared_ptr<std::atomic<bool>> _off = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace tilewick
