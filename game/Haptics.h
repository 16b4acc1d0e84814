#pragma once

#include "platform/HapticFeedback.h"

namespace tilewick {

// Short tactile responses to game events through the phone's haptics service. The first failure
// anywhere switches haptics off for the rest of the run (at most one warning, "Haptics disabled: " and
// the error's message); the game never sees an error.
// Threads: the operations are called on the main thread; the pulse itself runs later on the phone's
// UI thread, which may also switch haptics off.
class Haptics {
public:
    // A piece is picked up from the tray.
    static void PickUp();
    // A piece is placed and clears nothing.
    static void Drop();
    // A piece released on or near the board where it cannot go returns to the tray.
    static void Invalid();
    // A placement clears one or two lines without emptying the board.
    static void Clear();
    // A placement clears three or more lines, or empties the board.
    static void BigClear();
    // The game ends.
    static void GameOver();

    // Forgets the off-switch, as a new run would: for hosts that install another phone within one
    // process (tests, the developer tool).
    static void Reset();

private:
    static void Perform(platform::HapticFeedback kind);
};

}  // namespace tilewick
