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

// Frame pacing and the audio buffer; the root object that carries the controller.
platform::SceneObject& Prepare(platform::App& app, int32_t audioBufferFrames) {
    app.SetVSync(false);
    app.SetTargetFrameRate(std::max(MinFrameRate, MaxRefreshRate(app.Display())));
    platform::AudioOutput& audio = *platform::Services::Current().Audio;
    platform::AudioConfiguration configuration = audio.Configuration();
    configuration.DspBufferSize = audioBufferFrames;
    audio.Reset(configuration);
    return app.Scene().CreateObject("Tilewick");
}

}  // namespace

int32_t MaxRefreshRate(const platform::Display& display) {
    double rate = display.CurrentMode().RefreshRate();
    bool finite = std::isfinite(rate);
    for (const platform::DisplayMode& mode : display.Modes()) {
        finite = finite && std::isfinite(mode.RefreshRate());
        rate = std::max(rate, mode.RefreshRate());
    }
    // A reading that is not a finite number (a zero denominator somewhere) counts as 60.
    if (!finite) rate = LowestRate;
    return static_cast<int32_t>(std::clamp(std::nearbyint(rate), LowestRate, HighestRate));
}

GameController& Boot(platform::App& app, std::optional<uint32_t> firstSeed, int32_t audioBufferFrames) {
    return Prepare(app, audioBufferFrames).AddComponent<GameController>(app, firstSeed);
}

GameController& Boot(platform::App& app, core::GameState firstGame) {
    return Prepare(app, AudioBufferFrames).AddComponent<GameController>(app, std::move(firstGame));
}

}  // namespace tilewick::Bootstrap
