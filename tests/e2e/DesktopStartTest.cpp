// The desktop game's start-up as app/game/main.cpp runs it: the real boot on the desktop's services.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/Bootstrap.h"
#include "platform/desktop/DesktopStartup.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlHost.h"
#include "tests/support/TempFolder.h"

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
    // A folder of this run's own: other builds' test programs run at the same time.
    const tilewick::testing::TempFolder folder;
    std::vector<platform::AudioConfiguration> opens;
    platform::DesktopServicesOptions services;
    services.PreferencesFolder = folder / "prefs";
    services.CacheFolder = folder / "cache";
    services.MakeAudioDevice = [&opens] { return std::make_unique<CountingDevice>(&opens); };
    {
        platform::App game(platform::DesktopPlatform(services),
                           platform::AppOptions::Headless(450, 1000, 1.0f / 120.0f));
        Bootstrap::Boot(game);
        game.Step();
        ASSERT_EQ(opens.size(), 1u);
        EXPECT_EQ(opens[0].DspBufferSize, Bootstrap::AudioBufferFrames);
        EXPECT_TRUE(platform::Services::Current().Audio->IsPlaying());
    }
}

}  // namespace
