#include "platform/AudioOutput.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Every frame the disk driver wrote to `file`, interleaved stereo floats.
std::vector<float> Written(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// SDL's disk driver writes every buffer it pulls to a file, in real time: the file is what a sound card
// would have played.
TEST(SdlAudioDeviceTest, ASilentDeviceRestsAndASoundAfterTheRestStartsOnTheNextBuffer) {
    constexpr int Buffer = 256;
    constexpr int Rate = 48000;
    constexpr int FrameRate = 120;  // a frame of the game at its usual pacing
    testing::TempFolder folder("disk-audio");
    const std::filesystem::path file = folder.Path() / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    Mixer mixer(Rate);
    SdlAudioDevice device;
    ASSERT_TRUE(device.Open({Rate, Buffer}, mixer));
    // Silence from the start: after a few buffers the thread rests and pulls no more.
    while (mixer.FramesMixed() < Buffer * Mixer::RestAfterSilentMixes) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // 37 buffers, were it running
    EXPECT_EQ(mixer.FramesMixed(), Buffer * Mixer::RestAfterSilentMixes);

    const int voice = mixer.AddVoice();
    const int64_t askedAt = mixer.FramesMixed();
    mixer.Play(voice, AudioClip::Make("tone", Rate, std::vector<float>(Buffer, 0.5f)), 1.0f, 1.0f);
    while (mixer.FramesMixed() < askedAt + Buffer) std::this_thread::yield();
    // Closing ends a rest that may have begun again.
    device.Close();
    const int64_t mixed = mixer.FramesMixed();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::vector<float> written = Written(file);
    // The file starts with the silence SDL writes before the device is unpaused; the mixer's frames follow.
    const auto frames = static_cast<int64_t>(written.size() / SdlAudioDevice::Channels);
    ASSERT_GE(frames, mixed);
    int64_t first = 0;
    while (first < frames && written[static_cast<size_t>(first) * SdlAudioDevice::Channels] == 0.0f) ++first;
    ASSERT_LT(first, frames) << "the sound was never written";
    const int64_t late = first - (frames - mixed) - askedAt;
    EXPECT_LE(late, Rate / FrameRate);
    EXPECT_EQ(late, 0);
}
}  // namespace
}  // namespace tilewick::platform
