// The desktop game's start-up as app/game/main.cpp runs it: the real boot on the desktop's services.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/Bootstrap.h"
#include "platform/App.h"
#include "platform/Services.h"
#include "platform/sdl/SdlAudioDevice.h"

using namespace tilewick;

namespace {

// The real SDL device (dummy driver), with every Open it is asked for written down.
class CountingDevice final : public platform::AudioDevice {
public:
    explicit CountingDevice(std::vector<platform::AudioConfiguration>* opens) : _opens(opens) {}
    std::optional<platform::AudioConfiguration> Open(const platform::AudioConfiguration& wanted,
                                                     platform::Mixer& mixer) override {
        _opens->push_back(wanted);
        return _device.Open(wanted, mixer);
    }
    void Close() override { _device.Close(); }

private:
    std::vector<platform::AudioConfiguration>* _opens;
    platform::SdlAudioDevice _device;
};

TEST(DesktopStart, TheAudioDeviceOpensOnceWithTheBootsBufferSize) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto folder = std::filesystem::path(::testing::TempDir()) / "tilewick-desktop-start";
    std::vector<platform::AudioConfiguration> opens;
    std::unique_ptr<platform::Services> services;
    platform::AppOptions options;
    options.Offscreen = true;
    options.FixedDeltaTime = 1.0f / 120.0f;
    options.OnStartup = [&](platform::App&) {
        services = platform::Services::Desktop(std::make_unique<CountingDevice>(&opens), folder / "prefs",
                                               folder / "cache");
        platform::Services::Install(services.get());
    };
    options.OnShutdown = [&](platform::App&) {
        platform::Services::Install(nullptr);
        services.reset();
    };
    {
        platform::App app(options);
        Bootstrap::Boot(app);
        app.Step();
        ASSERT_EQ(opens.size(), 1u);
        EXPECT_EQ(opens[0].DspBufferSize, Bootstrap::AudioBufferFrames);
        EXPECT_TRUE(services->Audio->IsPlaying());
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
