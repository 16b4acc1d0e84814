#include "platform/AudioOutput.h"
#include "platform/Mixer.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace tilewick::platform {
namespace {

constexpr int Rate = 48000;

std::vector<float> Ramp(int frames) {
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = 0.001f * static_cast<float>(i + 1);
    return samples;
}

// Mixes `frames` mono frames in buffers of `buffer` frames, as a device would pull them.
std::vector<float> Pull(Mixer& mixer, int frames, int buffer = 256) {
    std::vector<float> out(static_cast<size_t>(frames));
    for (int done = 0; done < frames; done += buffer) {
        const int now = std::min(buffer, frames - done);
        mixer.Mix(out.data() + done, now, 1);
    }
    return out;
}

TEST(MixerTest, PitchOnePlaysTheClipSampleForSample) {
    Mixer mixer(Rate);
    const int voice = mixer.AddVoice();
    const std::vector<float> samples = Ramp(700);
    mixer.Play(voice, AudioClip::Make("ramp", Rate, samples), 1.0f, 1.0f);
    const std::vector<float> out = Pull(mixer, 1024);
    for (size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(out[i], samples[i]) << "frame " << i;
    for (size_t i = samples.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << "frame " << i;
}

TEST(MixerTest, PitchReadsThroughTheClipWithLinearInterpolation) {
    struct Case {
        float Pitch;
        std::vector<float> Expected;
    };
    const std::vector<float> clip = {0.0f, 1.0f, 4.0f, 9.0f, 16.0f, 25.0f, 36.0f};
    const std::vector<Case> cases = {
        {2.0f, {0.0f, 4.0f, 16.0f, 36.0f, 0.0f}},        // every second sample, then the clip has ended
        {1.5f, {0.0f, 2.5f, 9.0f, 20.5f, 36.0f, 0.0f}},  // halfway points are the mean of neighbours
        {0.5f, {0.0f, 0.5f, 1.0f, 2.5f, 4.0f, 6.5f, 9.0f}},
    };
    for (const Case& c : cases) {
        Mixer mixer(Rate);
        const int voice = mixer.AddVoice();
        mixer.Play(voice, AudioClip::Make("squares", Rate, clip), 1.0f, c.Pitch);
        const std::vector<float> out = Pull(mixer, static_cast<int>(c.Expected.size()));
        EXPECT_EQ(out, c.Expected) << "pitch " << c.Pitch;
    }
}

TEST(MixerTest, ScheduledVoiceStartsOnExactlyItsFrameInsideABuffer) {
    Mixer mixer(Rate);
    const int voice = mixer.AddVoice();
    std::vector<float> out(256);
    mixer.Mix(out.data(), 256, 1);  // the clock is now at frame 256
    const int64_t start = 256 + 256 + 77;
    mixer.Play(voice, AudioClip::Make("one", Rate, {0.5f, 0.25f}), 1.0f, 1.0f, start);

    mixer.Mix(out.data(), 256, 1);
    for (float sample : out) ASSERT_EQ(sample, 0.0f);  // not yet
    mixer.Mix(out.data(), 256, 1);
    for (int i = 0; i < 256; ++i) {
        const float expected = i == 77 ? 0.5f : i == 78 ? 0.25f : 0.0f;
        ASSERT_EQ(out[static_cast<size_t>(i)], expected) << "frame " << i;
    }
    EXPECT_EQ(mixer.FramesMixed(), 768);
}

TEST(MixerTest, ScheduledFrameOfTheOutputClockComesFromSeconds) {
    AudioOutput output(nullptr, {Rate, 256});
    AudioVoice voice = output.CreateVoice();
    std::vector<float> out(256 * 2);
    output.GetMixer().Mix(out.data(), 256, 2);
    EXPECT_DOUBLE_EQ(output.DspTime(), 256.0 / Rate);

    // 0.01 s after the current time is frame 256 + 480 = 736: the 224th frame of the third buffer.
    voice.PlayAt(AudioClip::Make("tick", Rate, {1.0f}), 0.5f, 1.0f, output.DspTime() + 0.01);
    output.GetMixer().Mix(out.data(), 256, 2);
    for (float sample : out) ASSERT_EQ(sample, 0.0f);
    output.GetMixer().Mix(out.data(), 256, 2);
    for (int i = 0; i < 256; ++i) {
        const float expected = i == 224 ? 0.5f : 0.0f;
        ASSERT_EQ(out[static_cast<size_t>(2 * i)], expected) << "left, frame " << i;
        ASSERT_EQ(out[static_cast<size_t>(2 * i + 1)], expected) << "right, frame " << i;
    }
}

TEST(MixerTest, ATimeAlreadyPastStartsWithTheNextBuffer) {
    Mixer mixer(Rate);
    const int voice = mixer.AddVoice();
    Pull(mixer, 512);
    mixer.Play(voice, AudioClip::Make("late", Rate, {0.75f}), 1.0f, 1.0f, 100);
    EXPECT_EQ(Pull(mixer, 2), (std::vector<float>{0.75f, 0.0f}));
}

TEST(MixerTest, NewClipOnABusyVoiceReplacesWhatItPlayed) {
    Mixer mixer(Rate);
    const int voice = mixer.AddVoice();
    mixer.Play(voice, AudioClip::Make("long", Rate, std::vector<float>(1000, 0.5f)), 1.0f, 1.0f);
    const std::vector<float> first = Pull(mixer, 256);
    EXPECT_EQ(first[255], 0.5f);

    mixer.Play(voice, AudioClip::Make("short", Rate, {0.125f, 0.125f}), 1.0f, 1.0f);
    const std::vector<float> second = Pull(mixer, 256);
    EXPECT_EQ(second[0], 0.125f);
    EXPECT_EQ(second[1], 0.125f);
    for (size_t i = 2; i < second.size(); ++i) ASSERT_EQ(second[i], 0.0f) << "frame " << i;

    // A scheduled request replaces too: the voice falls silent until its start.
    mixer.Play(voice, AudioClip::Make("long", Rate, std::vector<float>(1000, 0.5f)), 1.0f, 1.0f);
    Pull(mixer, 256);
    mixer.Play(voice, AudioClip::Make("later", Rate, {0.25f}), 1.0f, 1.0f, mixer.FramesMixed() + 10);
    const std::vector<float> third = Pull(mixer, 256);
    for (size_t i = 0; i < third.size(); ++i) ASSERT_EQ(third[i], i == 10 ? 0.25f : 0.0f) << "frame " << i;
}

TEST(MixerTest, SixteenVoicesAreSummedWithoutLimiting) {
    Mixer mixer(Rate);
    for (int i = 0; i < 16; ++i) {
        const int voice = mixer.AddVoice();
        ASSERT_EQ(voice, i);
        mixer.Play(voice, AudioClip::Make("dc", Rate, std::vector<float>(300, 0.25f)), 0.5f, 1.0f);
    }
    const std::vector<float> out = Pull(mixer, 512);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(out[static_cast<size_t>(i)], 2.0f) << "frame " << i;
    EXPECT_EQ(out[300], 0.0f);
}

TEST(MixerTest, StopSilencesAndVoicesRunOut) {
    Mixer mixer(Rate);
    const int voice = mixer.AddVoice();
    mixer.Play(voice, AudioClip::Make("long", Rate, std::vector<float>(1000, 0.5f)), 1.0f, 1.0f);
    Pull(mixer, 256);
    mixer.Stop(voice);
    for (float sample : Pull(mixer, 256)) ASSERT_EQ(sample, 0.0f);
    EXPECT_EQ(mixer.LastRequest(voice).Clip, nullptr);
}

TEST(MixerTest, VoicesBeyondThePoolPlayNothingAndBadPitchesAreSilent) {
    AudioOutput output(nullptr, {Rate, 256});
    for (int i = 0; i < Mixer::MaxVoices; ++i) ASSERT_GE(output.CreateVoice().Index(), 0);
    AudioVoice extra = output.CreateVoice();
    EXPECT_EQ(extra.Index(), -1);
    extra.Play(AudioClip::Make("x", Rate, {1.0f}), 1.0f, 1.0f);  // does nothing, does not crash

    Mixer mixer(Rate);
    const int voice = mixer.AddVoice();
    for (float pitch : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        mixer.Play(voice, AudioClip::Make("x", Rate, {1.0f, 1.0f}), 1.0f, pitch);
        for (float sample : Pull(mixer, 4)) ASSERT_EQ(sample, 0.0f) << "pitch " << pitch;
    }
}

TEST(MixerTest, SilentOutputKeepsItsClockAndAcceptsVoices) {
    AudioOutput output(nullptr);
    EXPECT_FALSE(output.IsPlaying());
    EXPECT_EQ(output.SampleRate(), 48000);
    AudioVoice voice = output.CreateVoice();
    voice.PlayAt(AudioClip::Make("x", Rate, {1.0f}), 0.3f, 1.2f, 0.5);
    EXPECT_EQ(output.DspTime(), 0.0);
    const Mixer::Request& request = output.GetMixer().LastRequest(voice.Index());
    EXPECT_EQ(request.Volume, 0.3f);
    EXPECT_EQ(request.Pitch, 1.2f);
    EXPECT_EQ(request.StartFrame, 24000);

    EXPECT_FALSE(output.Reset({44100, 256}));
    EXPECT_EQ(output.SampleRate(), 44100);
    EXPECT_EQ(output.Configuration(), (AudioConfiguration{44100, 256}));
    EXPECT_EQ(output.GetMixer().LastRequest(voice.Index()).Clip, nullptr);
}

TEST(MixerRestTest, RestsAfterSilentMixesUntilASoundIsAskedFor) {
    Mixer mixer(Rate);
    const int voice = mixer.AddVoice();
    Pull(mixer, 256 * (Mixer::RestAfterSilentMixes - 1));
    mixer.RestWhileSilent();  // not yet: returns at once
    Pull(mixer, 256);
    EXPECT_TRUE(mixer.Silent());
    // The device's thread would now rest: a request from the main thread ends it, and the sound starts
    // on the first frame of the buffer mixed next, the clock having stood still.
    const int64_t clock = mixer.FramesMixed();
    std::thread device([&mixer] { mixer.RestWhileSilent(); });
    mixer.Play(voice, AudioClip::Make("ramp", Rate, Ramp(10)), 1.0f, 1.0f);
    device.join();
    EXPECT_FALSE(mixer.Silent());
    EXPECT_EQ(mixer.FramesMixed(), clock);
    const std::vector<float> out = Pull(mixer, 256);
    EXPECT_EQ(out[0], Ramp(10)[0]);
    EXPECT_TRUE(mixer.Silent());
}

TEST(MixerRestTest, NoRestWhileASoundPlaysOrWaitsForItsStart) {
    Mixer mixer(Rate);
    const int voice = mixer.AddVoice();
    mixer.Play(voice, AudioClip::Make("late", Rate, Ramp(10)), 1.0f, 1.0f, 256 * 8);
    // Eight buffers wait for the start, then one plays it: the thread never rests meanwhile (were it
    // to, this would block for good).
    for (int i = 0; i < 9; ++i) {
        mixer.RestWhileSilent();
        Pull(mixer, 256);
        EXPECT_EQ(mixer.Playing(), i < 8) << "buffer " << i;
    }
}

TEST(MixerRestTest, SwitchingRestOffEndsARestForTheDeviceToClose) {
    Mixer mixer(Rate);
    Pull(mixer, 256 * Mixer::RestAfterSilentMixes);
    std::thread device([&mixer] { mixer.RestWhileSilent(); });
    mixer.SetRestAllowed(false);
    device.join();
    Pull(mixer, 256 * Mixer::RestAfterSilentMixes);
    mixer.RestWhileSilent();  // returns at once while rest is off
    SUCCEED();
}
}  // namespace
}  // namespace tilewick::platform
