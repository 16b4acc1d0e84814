#include "game/Bootstrap.h"

#include <algorithm>
#include <cmath>

#include "game/GameController.h"
#include "platform/App.h"
#include "platform/Services.h"

namespace tilewick::Bootstrap {
namespace {
constexpr double LowestRate = 60;
constexpr double HighestRate = 144;

// A mode that reports no usable rate (0 / 0, or a zero denominator) counts as 60 Hz.
double RateOf(const platform::DisplayMode& mode) {
    const double rate = mode.RefreshRate();
    return std::isfinite(rate) ? rate : LowestRate;
}
}  // namespace

int32_t MaxRefreshRate(const platform::Display& display) {
    double rate = RateOf(display.CurrentMode());
    for (const platform::DisplayMode& mode : display.Modes()) rate = std::max(rate, RateOf(mode));
    return static_cast<int32_t>(std::clamp(std::nearbyint(rate), LowestRate, HighestRate));
}

GameController& Boot(platform::App& app, std::optional<uint32_t> firstSeed) {
    app.SetVSync(false);
    app.SetTargetFrameRate(std::max(MinFrameRate, MaxRefreshRate(app.Display())));
    platform::AudioOutput& audio = *platform::Services::Current().Audio;
    platform::AudioConfiguration configuration = audio.Configuration();
    configuration.DspBufferSize = AudioBufferFrames;
    audio.Reset(configuration);
    platform::SceneObject& root = app.Scene().CreateObject("Tilewick");
    return root.AddComponent<GameController>(app, firstSeed);
}

}  // namespace tilewick::Bootstrap
