#pragma once

#include "platform/Mixer.h"
#include "platform/Wake.h"

namespace tilewick::web {

// The page's main loop at rest: while the game needs no frame, the browser's loop stops stepping
// (no animation frames are asked for) and takes up again on anything the game must answer: an SDL
// event (a touch, the mouse, a key, the window's size or visibility), the page resized or turned, its
// turn screen shown or hidden, the page shown again, or the deadline the game gave. The page can tell
// a resting game by Module.tilewickResting.
// The page's sound runs on the main thread too (SDL's script processor, called for every buffer even
// when silent): once a rest has lasted SoundRestMs with the mixer silent (the last sound's end has
// left the output), the sound's context is suspended, and the first frame with sound to play resumes
// it; the sound's clock stands still in between, so a sound starts where it would have on a running
// context.
// Browser only; main thread.
namespace PageLoop {

// Longer than the output's buffer (2048 frames, about 46 ms) with room to spare.
inline constexpr double SoundRestMs = 250;

// Once, after the App has opened SDL's window: what wakes a resting loop starts waking it.
void WakeOnPageEvents();
// Called from the loop's own frame: stops stepping until a wake (Wake::Now: does nothing). `mixer`
// is the game's, and lives as long as the page.
void Rest(platform::Wake wake, platform::Mixer& mixer);
// Steps again from the next animation frame, if resting.
void WakeUp();
// After each frame: `sounding`, the game has a sound playing or asked for; a context suspended by a
// rest is resumed then (unless the page is hidden or covered, which keeps it suspended on its own).
void FollowSound(bool sounding);

}  // namespace PageLoop
}  // namespace tilewick::web
