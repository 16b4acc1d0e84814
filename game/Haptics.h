#pragma once

namespace tilewick {

// Short tactile responses to game events through Android's own haptic feedback patterns on the
// activity's decor view. Each operation names one constant for API level 30 and newer and one for
// older devices. The first failure anywhere switches haptics off for the rest of the run (at most one
// warning, "Haptics disabled: " and the error's message); the game never sees an error.
// Threads: the operations are called on the main thread; the haptic call itself runs later on the
// Android UI thread, which may also switch haptics off.
class Haptics {
public:
    // Android's haptic feedback constants.
    static constexpr int LongPress = 0;
    static constexpr int VirtualKey = 1;
    static constexpr int KeyboardTap = 3;
    static constexpr int ClockTick = 4;
    static constexpr int Confirm = 16;
    static constexpr int Reject = 17;

    // The first API level that gets the modern constant.
    static constexpr int ModernSdk = 30;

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

    // Forgets the view, the API level and the off-switch, as a new run would: for hosts that install
    // another Android bridge within one process (tests, the developer tool).
    static void Reset();

private:
    static void Perform(int modern, int legacy);
};

}  // namespace tilewick
