#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/web/PageLayout.h"

namespace tilewick::web {

// What the game reads of its page (browser only; main thread).
struct PageView {
    int CssWidth = 0;  // the canvas's CSS size, the size SDL's window takes
    int CssHeight = 0;
    double DevicePixelRatio = 1;
    PageInsets Insets;
};

PageView ReadPage();
// True once after the page was resized, turned or zoomed.
bool PageChanged();
// The first game's seed from the address (?seed=N, N a whole number 0..4294967295); another value is
// reported in the console and ignored.
std::optional<uint32_t> SeedFromAddress();
// True while the page covers the game and wants it paused as when it is hidden: the screen that asks
// for a phone held sideways to be turned upright (the element #turn, shown by the page).
bool PageAsksPause();
// Tells the page, in plain words, why the game cannot go on: the console gets it as an error and the
// page shows it on its failure screen (Module.tilewickFailed).
void ReportFailure(const std::string& reason);
// Hands the game's own time for the last frame (milliseconds, the page's clock) to the page, which
// keeps the largest as Module.tilewickFrameStats for measurements.
void ReportFrameTime(double milliseconds);
// Marks the moment the first frame is presented on the page's timeline, as the performance mark
// FirstFrameMark (its time counts from the navigation). Called once, right after that present.
inline constexpr const char* FirstFrameMark = "tilewick-first-frame";
void MarkFirstFrame();

}  // namespace tilewick::web
