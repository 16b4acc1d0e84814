// The sound player through the real mixer of a device-less audio output: which voice each sound takes,
// with which clip, volume, pitch and start frame of the output's sample clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundSynth.h"
#include "game/Sfx.h"
#include "platform/AudioOutput.h"
#include "platform/Mixer.h"
#include "platform/RandomSource.h"
#include "platform/Services.h"
#include "platform/desktop/DesktopStartup.h"

namespace tilewick {
namespace {

namespace SoundSynth = audio::SoundSynth;
using platform::Mixer;

constexpr int Rate = 48000;
constexpr int Buffer = 256;

// The desktop's set, installed, with a silent audio output at `rate`.
struct SilentServices {
    explicit SilentServices(int rate) {
        installed->Audio =
            std::make_unique<platform::AudioOutput>(nullptr, platform::AudioConfiguration{rate, Buffer});
    }

    platform::InstalledServices installed;
};

// A player on a fresh output, whose mixer gives out voices 0 to 15 to it.
struct Rig {
    explicit Rig(int rate = Rate) : services(rate) {}

    Mixer& GetMixer() { return services.installed->Audio->GetMixer(); }
    const Mixer::Request& Request(int voice) { return GetMixer().LastRequest(voice); }
    std::string ClipName(int voice) {
        const Mixer::Request& request = Request(voice);
        return request.Clip ? request.Clip->Name() : std::string();
    }
    // Mixes `frames` mono frames the way a device pulls them, in buffers of 256.
    std::vector<float> Pull(int frames) {
        std::vector<float> out(static_cast<size_t>(frames));
        for (int done = 0; done < frames; done += Buffer) {
            GetMixer().Mix(out.data() + done, std::min(Buffer, frames - done), 1);
        }
        return out;
    }

    SilentServices services;
    Sfx sfx;
};

bool Silent(const std::vector<float>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](float s) { return s == 0.0f; });
}

TEST(SfxTest, EachClipIsItsRecipeRenderedAtTheOutputsRate) {
    struct Recipe {
        const char* Name;
        std::vector<float> (*Render)(int32_t);
        size_t Frames48000;
        size_t Frames44100;
    };
    const std::vector<Recipe> recipes = {
        {"PickUp", SoundSynth::PickUp, 2400, 2205},       {"Place", SoundSynth::Place, 7201, 6616},
        {"Invalid", SoundSynth::Invalid, 8640, 7939},     {"Chime", SoundSynth::Chime, 52800, 48510},
        {"Impact", SoundSynth::Impact, 16800, 15435},     {"AllClear", SoundSynth::AllClear, 91200, 83790},
        {"GameOver", SoundSynth::GameOver, 67200, 61740}, {"Spawn", SoundSynth::Spawn, 5760, 5292},
    };
    for (const int rate : {48000, 44100}) {
        Rig rig(rate);
        // Voices 0 to 10: one of every sound (the clear takes four chimes, the impact, the all-clear).
        rig.sfx.PickUp();
        rig.sfx.Place(3);
        rig.sfx.Invalid();
        rig.sfx.Clear(4, 1, true);
        rig.sfx.GameOver();
        rig.sfx.Spawn();
        for (const Recipe& recipe : recipes) {
            int voice = -1;
            for (int v = 0; v < Sfx::Voices && voice < 0; ++v) {
                if (rig.ClipName(v) == recipe.Name) voice = v;
            }
            ASSERT_GE(voice, 0) << recipe.Name << " never played at " << rate;
            const platform::AudioClip& clip = *rig.Request(voice).Clip;
            EXPECT_EQ(clip.Frequency(), rate) << recipe.Name;
            EXPECT_EQ(clip.Frames(), rate == 48000 ? recipe.Frames48000 : recipe.Frames44100) << recipe.Name;
            EXPECT_EQ(clip.Samples(), recipe.Render(rate)) << recipe.Name << " at " << rate;
        }
    }
}

// Every immediate sound's clip, volume and pitch, drawn many times so that the jitter's whole range
// shows: the pitches fill base x (1 +- amount) and centre on the base pitch.
TEST(SfxTest, VolumesAndPitchesOfTheImmediateSounds) {
    struct Case {
        const char* What;
        std::function<void(Sfx&)> Call;
        const char* Clip;
        float Volume;
        float BasePitch;
        float Jitter;
    };
    const std::vector<Case> cases = {
        {"PickUp", [](Sfx& s) { s.PickUp(); }, "PickUp", 0.28f, 1.0f, 0.04f},
        {"Spawn", [](Sfx& s) { s.Spawn(); }, "Spawn", 0.2f, 1.0f, 0.05f},
        {"Invalid", [](Sfx& s) { s.Invalid(); }, "Invalid", 0.45f, 1.0f, 0.0f},
        {"GameOver", [](Sfx& s) { s.GameOver(); }, "GameOver", 0.6f, 1.0f, 0.0f},
        // Larger pieces land lower, and the base pitch is held within [0.8, 1.1].
        {"Place(-5)", [](Sfx& s) { s.Place(-5); }, "Place", 0.62f, 1.1f, 0.025f},
        {"Place(0)", [](Sfx& s) { s.Place(0); }, "Place", 0.62f, 1.1f, 0.025f},
        {"Place(1)", [](Sfx& s) { s.Place(1); }, "Place", 0.62f, 1.085f, 0.025f},
        {"Place(4)", [](Sfx& s) { s.Place(4); }, "Place", 0.62f, 0.98f, 0.025f},
        {"Place(9)", [](Sfx& s) { s.Place(9); }, "Place", 0.62f, 0.805f, 0.025f},
        {"Place(10)", [](Sfx& s) { s.Place(10); }, "Place", 0.62f, 0.8f, 0.025f},
        {"Place(100)", [](Sfx& s) { s.Place(100); }, "Place", 0.62f, 0.8f, 0.025f},
        {"Place(max)", [](Sfx& s) { s.Place(std::numeric_limits<int32_t>::max()); }, "Place", 0.62f, 0.8f,
         0.025f},
    };
    constexpr int Draws = 2000;
    Rig rig;
    int voice = 0;
    for (const Case& c : cases) {
        float lowest = std::numeric_limits<float>::infinity();
        float highest = -lowest;
        for (int draw = 0; draw < Draws; ++draw) {
            c.Call(rig.sfx);
            const Mixer::Request& request = rig.Request(voice);
            ASSERT_EQ(rig.ClipName(voice), c.Clip) << c.What;
            ASSERT_EQ(request.Volume, c.Volume) << c.What;
            ASSERT_EQ(request.StartFrame, Mixer::Now) << c.What;
            lowest = std::min(lowest, request.Pitch);
            highest = std::max(highest, request.Pitch);
            voice = (voice + 1) % Sfx::Voices;
        }
        const float slack = 1e-6f;
        EXPECT_GE(lowest, c.BasePitch * (1.0f - c.Jitter) - slack) << c.What;
        EXPECT_LE(highest, c.BasePitch * (1.0f + c.Jitter) + slack) << c.What;
        EXPECT_NEAR((lowest + highest) / 2.0f, c.BasePitch, 1e-3f) << c.What;
        if (c.Jitter == 0.0f) {
            EXPECT_EQ(lowest, c.BasePitch) << c.What;
            EXPECT_EQ(highest, c.BasePitch) << c.What;
        } else {
            EXPECT_GT(highest - lowest, 1.8f * c.Jitter * c.BasePitch) << c.What << ": no jitter";
        }
    }
}

TEST(SfxTest, DisabledStartsNothingAndKeepsTheVoiceIndex) {
    Rig rig;
    rig.sfx.PickUp();
    rig.sfx.PickUp();
    rig.sfx.PickUp();     // voices 0 to 2
    rig.Pull(Rate / 10);  // the pick-ups (50 ms) have played out

    rig.sfx.SetEnabled(false);
    EXPECT_FALSE(rig.sfx.Enabled());
    rig.sfx.PickUp();
    rig.sfx.Place(4);
    rig.sfx.Invalid();
    rig.sfx.Spawn();
    rig.sfx.GameOver();
    rig.sfx.Clear(4, 3, true);
    rig.sfx.Clear(1, 1, false);
    for (int voice = 0; voice < 3; ++voice) EXPECT_EQ(rig.ClipName(voice), "PickUp") << "voice " << voice;
    for (int voice = 3; voice < Sfx::Voices; ++voice) EXPECT_EQ(rig.ClipName(voice), "") << "voice " << voice;
    EXPECT_TRUE(Silent(rig.Pull(2 * Rate))) << "a disabled player was heard";

    rig.sfx.SetEnabled(true);
    rig.sfx.Invalid();
    EXPECT_EQ(rig.ClipName(3), "Invalid");
    EXPECT_FALSE(Silent(rig.Pull(Buffer)));
}

TEST(SfxTest, SeventeenthSoundTakesOverVoiceZero) {
    Rig rig;
    for (int i = 0; i < Sfx::Voices; ++i) rig.sfx.Spawn();
    for (int voice = 0; voice < Sfx::Voices; ++voice) ASSERT_EQ(rig.ClipName(voice), "Spawn") << voice;
    rig.Pull(Buffer);  // all sixteen are playing

    rig.sfx.GameOver();
    EXPECT_EQ(rig.ClipName(0), "GameOver");
    for (int voice = 1; voice < Sfx::Voices; ++voice) EXPECT_EQ(rig.ClipName(voice), "Spawn") << voice;
    rig.sfx.Invalid();
    EXPECT_EQ(rig.ClipName(1), "Invalid");
}

TEST(SfxTest, FourLineAllClearTakesSixVoicesOnTheOutputsClock) {
    Rig rig;
    rig.Pull(3 * Buffer);  // the clock stands at frame 768
    rig.sfx.Clear(4, 1, true);

    // The chord starts 10 ms (480 frames) from now, its notes 30 ms (1440 frames) apart; the all-clear
    // sound follows 120 ms (5760 frames) after the first note; the impact starts at once.
    const int semitones[] = {0, 4, 9, 12};
    for (int i = 0; i < 4; ++i) {
        const Mixer::Request& note = rig.Request(i);
        EXPECT_EQ(rig.ClipName(i), "Chime") << "note " << i;
        EXPECT_EQ(note.Volume, 0.25f) << "note " << i;
        EXPECT_EQ(note.Pitch, SoundSynth::Semitones(semitones[i])) << "note " << i;
        EXPECT_EQ(note.StartFrame, 768 + 480 + 1440 * i) << "note " << i;
    }
    EXPECT_EQ(rig.ClipName(4), "Impact");
    EXPECT_EQ(rig.Request(4).Volume, 0.8f);
    EXPECT_EQ(rig.Request(4).Pitch, 1.0f);
    EXPECT_EQ(rig.Request(4).StartFrame, Mixer::Now);
    EXPECT_EQ(rig.ClipName(5), "AllClear");
    EXPECT_EQ(rig.Request(5).Volume, 0.85f);
    EXPECT_EQ(rig.Request(5).Pitch, 1.0f);
    EXPECT_EQ(rig.Request(5).StartFrame, 768 + 480 + 5760);
    EXPECT_EQ(rig.ClipName(6), "");

    rig.sfx.PickUp();
    EXPECT_EQ(rig.ClipName(6), "PickUp");
}

// The chord's notes climb the pentatonic scale with the combo, held so the top note stays on it.
TEST(SfxTest, ChordNotesAndStartFramesFollowLinesAndCombo) {
    struct Case {
        int32_t Lines;
        int32_t Combo;
        std::vector<int32_t> Semitones;
        float ImpactVolume;  // 0: no impact
    };
    const std::vector<Case> cases = {
        {1, 1, {0}, 0.0f},
        {2, 1, {0, 4}, 0.55f},
        {3, 1, {0, 4, 9}, 0.7f},
        {4, 1, {0, 4, 9, 12}, 0.8f},
        {4, 0, {0, 4, 9, 12}, 0.8f},
        {1, std::numeric_limits<int32_t>::min(), {0}, 0.0f},
        {0, 1, {0}, 0.0f},  // no lines still rings one chime, without an impact
        {-3, 2, {2}, 0.0f},
        {4, 3, {4, 9, 14, 16}, 0.8f},
        {7, 1, {0, 4, 9, 12}, 0.8f},  // four notes at most; the impact stays at its ceiling
        {1, 100, {28}, 0.0f},
        {2, 100, {24, 28}, 0.55f},
        {3, 100, {19, 24, 28}, 0.7f},
        {4, 100, {16, 21, 26, 28}, 0.8f},
        {4, std::numeric_limits<int32_t>::max(), {16, 21, 26, 28}, 0.8f},
    };
    const float volumes[] = {0.5f, 0.353553f, 0.288675f, 0.25f};
    Rig rig;
    rig.Pull(3 * Buffer);  // the clock stands at frame 768 throughout
    int voice = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("lines " + std::to_string(c.Lines) + ", combo " + std::to_string(c.Combo));
        rig.sfx.Clear(c.Lines, c.Combo, false);
        const size_t n = c.Semitones.size();
        for (size_t i = 0; i < n; ++i) {
            const Mixer::Request& note = rig.Request(voice);
            EXPECT_EQ(rig.ClipName(voice), "Chime") << "note " << i;
            EXPECT_EQ(note.Pitch, SoundSynth::Semitones(c.Semitones[i])) << "note " << i;
            EXPECT_NEAR(note.Volume, volumes[n - 1], 1e-6f) << "note " << i;
            EXPECT_EQ(note.StartFrame, 768 + 480 + 1440 * static_cast<int64_t>(i)) << "note " << i;
            voice = (voice + 1) % Sfx::Voices;
        }
        if (c.ImpactVolume > 0.0f) {
            EXPECT_EQ(rig.ClipName(voice), "Impact");
            EXPECT_FLOAT_EQ(rig.Request(voice).Volume, c.ImpactVolume);
            EXPECT_EQ(rig.Request(voice).StartFrame, Mixer::Now);
            voice = (voice + 1) % Sfx::Voices;
        }
        // Nothing more was taken: the next sound lands on the voice after the chord (and impact).
        rig.sfx.Invalid();
        EXPECT_EQ(rig.ClipName(voice), "Invalid");
        voice = (voice + 1) % Sfx::Voices;
    }
    EXPECT_NEAR(SoundSynth::Semitones(28), 5.04f, 0.005f);
}

// The scheduled note is heard exactly on its frame: the chime's first sample is 0, its second is not.
TEST(SfxTest, ScheduledChimeIsHeardFromItsFrameOfTheMix) {
    Rig rig;
    rig.Pull(3 * Buffer);
    rig.sfx.Clear(1, 1, false);
    const std::vector<float> out = rig.Pull(2048);  // frames 768 to 2815
    const auto first = std::find_if(out.begin(), out.end(), [](float s) { return s != 0.0f; });
    ASSERT_NE(first, out.end());
    EXPECT_EQ(768 + (first - out.begin()), 1248 + 1);
    EXPECT_EQ(*first, rig.Request(0).Clip->Samples()[1] * 0.5f);
}

// Rendered in the background with a worker pool without threads: nothing in the first frame, then a sound a
// frame, the ones waited for first. What was asked for meanwhile starts in the order asked, moved
// later as a whole so the strum keeps its 30 ms; nothing is asked for while disabled.
TEST(SfxTest, SoundsAskedForBeforeTheirClipsStartInOrderWithTheirSpacing) {
    SilentServices services(Rate);
    services.installed->Workers =
        std::make_unique<platform::WorkerPool>(platform::WorkerPool::Mode::MainThread);
    Mixer& mixer = services.installed->Audio->GetMixer();
    std::vector<float> out(static_cast<size_t>(Buffer));
    Sfx sfx(Sfx::Synthesis::InBackground);
    sfx.Spawn();
    sfx.Clear(2, 1, false);  // two chimes 30 ms apart from 10 ms on, and the impact at once
    sfx.SetEnabled(false);
    sfx.GameOver();
    sfx.SetEnabled(true);
    EXPECT_EQ(sfx.Waiting(), 4u);
    sfx.Tick();
    EXPECT_EQ(sfx.Waiting(), 4u) << "the first frame renders nothing";
    EXPECT_FALSE(mixer.LastRequest(0).Clip);
    int frames = 1;
    while (sfx.Waiting() > 0 && frames < 20) {
        mixer.Mix(out.data(), Buffer, 1);  // the clock runs on while the clips render
        sfx.Tick();
        ++frames;
    }
    EXPECT_EQ(sfx.Waiting(), 0u);
    EXPECT_EQ(frames, 4) << "the spawn, the chime and the impact, one a frame";
    EXPECT_FALSE(sfx.Ready());
    const auto name = [&](int v) {
        return mixer.LastRequest(v).Clip ? mixer.LastRequest(v).Clip->Name() : "";
    };
    EXPECT_EQ(name(0), "Spawn");
    EXPECT_EQ(mixer.LastRequest(0).StartFrame, Mixer::Now);
    EXPECT_EQ(name(1), "Chime");
    EXPECT_EQ(name(2), "Chime");
    // Its clip came at frame 512, past the first chime's 480: the chord starts then, strummed as asked.
    EXPECT_EQ(mixer.LastRequest(1).StartFrame, 2 * Buffer);
    EXPECT_EQ(mixer.LastRequest(2).StartFrame - mixer.LastRequest(1).StartFrame, 1440);
    EXPECT_EQ(name(3), "Impact");
    EXPECT_EQ(name(4), "") << "the game-over sound was asked for while disabled";
    while (!sfx.Ready() && frames < 20) {
        sfx.Tick();
        ++frames;
    }
    EXPECT_EQ(frames, 9) << "eight sounds after the first frame";
    sfx.PickUp();
    EXPECT_EQ(name(4), "PickUp") << "once every clip is there, sounds start at once";
}

}  // namespace
}  // namespace tilewick
