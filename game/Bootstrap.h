#pragma once

#include <cstdint>
#include <optional>

namespace tilewick::platform {
class App;
class Display;
}  // namespace tilewick::platform

namespace tilewick::core {
class GameState;
}  // namespace tilewick::core

namespace tilewick {
class GameController;

// Runs once when the application starts, before the first frame.
namespace Bootstrap {

inline constexpr int32_t MinFrameRate = 120;
inline constexpr int32_t AudioBufferFrames = 256;

// Vertical sync off, the frame-rate target at max(120, MaxRefreshRate), an audio buffer of
// `audioBufferFrames` (256 where the output has its own thread; the browser mixes on its main thread
// and needs more), and the one root object "Tilewick" carrying the controller for the whole run.
GameController& Boot(platform::App& app, std::optional<uint32_t> firstSeed = std::nullopt,
                     int32_t audioBufferFrames = AudioBufferFrames);
// The same, with the first game starting from a given position (tests).
GameController& Boot(platform::App& app, core::GameState firstGame);

// The fastest refresh rate the screen lists (the current mode included), rounded halves to even and
// clamped to 60..144; a rate that is not finite counts as 60.
int32_t MaxRefreshRate(const platform::Display& display);

}  // namespace Bootstrap
}  // namespace tilewick
