#include "platform/AudioOutput.h"
#include "platform/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace tilewick::platform {
namespace {

TEST(SdlAudioDeviceTest, OpensAt256FramesUnderTheDummyDriverAndRunsTheClock) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = std::make_unique<SdlAudioDevice>();
    SdlAudioDevice* raw = device.get();
    AudioOutput output(std::move(device), {48000, 1024});
    ASSERT_TRUE(output.IsPlaying());

    AudioConfiguration configuration = output.Configuration();
    configuration.DspBufferSize = 256;
    ASSERT_TRUE(output.Reset(configuration));
    EXPECT_EQ(raw->BufferFrames(), 256);
    EXPECT_EQ(output.SampleRate(), 48000);

    // The dummy driver pulls buffers on SDL's audio thread while there is sound to play; the clock
    // moves in whole buffers.
    AudioVoice voice = output.CreateVoice();
    voice.Play(AudioClip::Make("long", 48000, std::vector<float>(4096, 0.25f)), 1.0f, 1.0f);
    while (output.GetMixer().FramesMixed() < 2048) std::this_thread::yield();
    EXPECT_EQ(output.GetMixer().FramesMixed() % 256, 0);
}

TEST(SdlAudioDeviceTest, ADeviceThatCannotOpenMeansSilence) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioOutput output(std::make_unique<SdlAudioDevice>(), {48000, 256});
    EXPECT_FALSE(output.IsPlaying());
    AudioVoice voice = output.CreateVoice();
    voice.Play(AudioClip::Make("x", 48000, {1.0f}), 1.0f, 1.0f);
    EXPECT_EQ(output.DspTime(), 0.0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace tilewick::platform
