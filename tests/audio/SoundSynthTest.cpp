/*
 * Checks the synthesised sounds in two layers. A table of recipes drives one parameterised suite,
 * so each sound in it is held to the same rules on length, peak, fades and repeatability, at
 * ordinary and at absurdly low sample rates. The other tests call the helpers directly: pitch
 * ratios, buffer lengths, note offsets, the finishing step that removes the mean, fades the ends
 * and scales to a peak, and the mixer that resamples one sound into another. Many expected numbers
 * are exact, so a change in the precision or order of the float arithmetic can fail them.
 */
#include "audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <ostream>
#include <vector>

namespace SoundSynth = tilewick::audio::SoundSynth;
namespace Detail = tilewick::audio::SoundSynth::Detail;

namespace {

struct Recipe {
    const char* Name;
    std::vector<float> (*Render)(int32_t rate);
    float Peak;
    size_t LengthAt48000;
    size_t LengthAt44100;
};

// Lengths are written out, not computed, because rounding decides some of them: Place at 44100 Hz
// is 6616 samples although 0.15 s is 6615, and Invalid is 7939 where 0.18 s gives 7938. An entry
// added here gets the whole suite.
const Recipe Recipes[] = {
    {"PickUp", SoundSynth::PickUp, 0.6f, 2400, 2205},
    {"Place", SoundSynth::Place, 0.9f, 7201, 6616},
    {"Invalid", SoundSynth::Invalid, 0.7f, 8640, 7939},
    {"Chime", SoundSynth::Chime, 0.85f, 52800, 48510},
    {"Impact", SoundSynth::Impact, 0.9f, 16800, 15435},
    {"AllClear", SoundSynth::AllClear, 0.9f, 91200, 83790},
    {"GameOver", SoundSynth::GameOver, 0.7f, 67200, 61740},
    {"Spawn", SoundSynth::Spawn, 0.5f, 5760, 5292},
};

float LargestMagnitude(const std::vector<float>& s) {
    float a = 0.0f;
    for (const float v : s) a = std::max(a, std::fabs(v));
    return a;
}

bool AllFinite(const std::vector<float>& s) {
    return std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); });
}

// Stricter than comparing floats: 0.0f and -0.0f count as different here, while a NaN matches an
// identical NaN. The size check comes first so that memcmp stays within both buffers.
bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Recipe. Failures then show the name instead of raw bytes.
void PrintTo(const Recipe& recipe, std::ostream* os) {
    *os << recipe.Name;
}

class RecipeTest : public testing::TestWithParam<Recipe> {};

// Becomes the suffix of the test name, so each Name in the table must be unique and made of
// letters, digits or underscores.
std::string RecipeName(const testing::TestParamInfo<Recipe>& info) {
    return info.param.Name;
}

}  // namespace

TEST_P(RecipeTest, LengthFollowsTheSinglePrecisionCeiling) {
    EXPECT_EQ(GetParam().Render(48000).size(), GetParam().LengthAt48000);
    EXPECT_EQ(GetParam().Render(44100).size(), GetParam().LengthAt44100);
}

// 1000 Hz is the lowest rate with a fade-in: one sample long, it multiplies sample 0 by 0/1.
TEST_P(RecipeTest, BeginsAndEndsWithExactZeroFromRate1000) {
    for (const int32_t rate : {1000, 11025, 44100, 48000}) {
        const std::vector<float> s = GetParam().Render(rate);
        ASSERT_GE(s.size(), 2u) << rate;
        EXPECT_EQ(s.front(), 0.0f) << rate;
        EXPECT_EQ(s.back(), 0.0f) << rate;
    }
}

TEST_P(RecipeTest, LargestSampleIsThePeak) {
    for (const int32_t rate : {200, 999, 1000, 22050, 48000}) {
        const std::vector<float> s = GetParam().Render(rate);
        ASSERT_TRUE(AllFinite(s)) << rate;
        EXPECT_FLOAT_EQ(LargestMagnitude(s), GetParam().Peak) << rate;
    }
}

// Below 1000 Hz there is no fade-in, below 200 Hz no fade-out either; nothing divides by zero.
TEST_P(RecipeTest, LowRatesSkipTheFades) {
    const std::vector<float> at999 = GetParam().Render(999);
    ASSERT_TRUE(AllFinite(at999));
    EXPECT_NE(at999.front(), 0.0f);
    EXPECT_EQ(at999.back(), 0.0f);

    // The fade-out is the rate divided by 200 in whole samples, so 999 Hz still has four and 199
    // Hz has none.
    const std::vector<float> at199 = GetParam().Render(199);
    ASSERT_TRUE(AllFinite(at199));
    EXPECT_NE(at199.front(), 0.0f);
    EXPECT_NE(at199.back(), 0.0f);
}

TEST_P(RecipeTest, SameRateGivesTheSameBitsWhateverRanBefore) {
    const std::vector<float> first = GetParam().Render(48000);
    // Every other recipe, noisy ones included, in between: no recipe may lean on state another left.
    for (const Recipe& other : Recipes) other.Render(8000);
    EXPECT_TRUE(SameBits(first, GetParam().Render(48000)));
}

TEST_P(RecipeTest, TinyRatesStayFinite) {
    for (const int32_t rate : {1, 2, 7, 50}) {
        const std::vector<float> s = GetParam().Render(rate);
        // Lengths round up, so even 0.05 s at 1 Hz yields one sample and not an empty buffer.
        EXPECT_FALSE(s.empty()) << rate;
        EXPECT_TRUE(AllFinite(s)) << rate;
        // Only an upper bound, unlike the peak test at higher rates; the factor leaves room for
        // rounding in the scaling.
        EXPECT_LE(LargestMagnitude(s), GetParam().Peak * 1.000001f) << rate;
    }
}

INSTANTIATE_TEST_SUITE_P(SoundSynth, RecipeTest, testing::ValuesIn(Recipes), RecipeName);

// The ratio is 2^(n/12). Whole octaves must be exact powers of two; other steps, such as 28
// semitones at 2^(7/3), get a tolerance.
TEST(SoundSynth, SemitonesDoublePerOctave) {
    EXPECT_EQ(SoundSynth::Semitones(0), 1.0f);
    EXPECT_EQ(SoundSynth::Semitones(12), 2.0f);
    EXPECT_EQ(SoundSynth::Semitones(-12), 0.5f);
    EXPECT_EQ(SoundSynth::Semitones(24), 4.0f);
    EXPECT_NEAR(SoundSynth::Semitones(7), 1.4983071f, 1e-6f);
    EXPECT_NEAR(SoundSynth::Semitones(28), 5.0396842f, 1e-5f);
}

// Both 0.15f and 0.05f lie slightly above their decimal values, but only one gains a sample. Near
// 7200 floats are about 0.0005 apart and 7200.00029 rounds up to the next one, so the ceiling is
// 7201; 2400.00004 rounds back to 2400.
TEST(SoundSynth, BufferLengthIsTheCeilingOfTheFloatProduct) {
    struct Case {
        int32_t Rate;
        float Seconds;
        size_t Length;
    };
    // 48000 * 0.15f rounds to just above 7200 in single precision.
    for (const Case& c : {Case{48000, 0.15f, 7201}, Case{44100, 0.15f, 6616}, Case{48000, 0.05f, 2400},
                          Case{1, 0.05f, 1}, Case{48000, 0.0f, 0}}) {
        const std::vector<float> s = Detail::Buffer(c.Rate, c.Seconds);
        EXPECT_EQ(s.size(), c.Length) << c.Rate << " Hz, " << c.Seconds << " s";
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return v == 0.0f; }));
    }
}

TEST(SoundSynth, AllClearOffsetsAt48000) {
    // Notes are 2640 samples apart, yet notes 3 and 6 start one sample before 7920 and 15840. The
    // table pins those values, so an offset computed as a multiple of a whole-sample step would
    // fail.
    const size_t arpeggio[] = {0, 2640, 5280, 7919, 10560, 13200, 15839};
    for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(Detail::ArpeggioOffset(48000, i), arpeggio[i]) << "note " << i;
    EXPECT_EQ(Detail::ChordOffset(48000), 20160u);
}

TEST(SoundSynth, Clamp01) {
    EXPECT_EQ(Detail::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Detail::Clamp01(0.25f), 0.25f);
    EXPECT_EQ(Detail::Clamp01(1.5f), 1.0f);
}

// The chime is a bell on C5: far more energy at 523.25 Hz than a semitone either side.
TEST(SoundSynth, ChimeRingsAtItsBaseFrequency) {
    const int32_t rate = 48000;
    const std::vector<float> s = SoundSynth::Chime(rate);
    auto power = [&](double hz) {
        // Goertzel over the whole buffer.
        const double w = 2.0 * std::numbers::pi * hz / rate;
        double s1 = 0.0, s2 = 0.0;
        // s1 and s2 hold the last two outputs of a resonator tuned to hz. The expression returned
        // below turns them into the squared magnitude at that frequency, without a full transform.
        for (const float v : s) {
            const double s0 = v + 2.0 * std::cos(w) * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        return s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
    };
    const double base = power(523.25);
    EXPECT_GT(base, 20.0 * power(493.88));
    EXPECT_GT(base, 20.0 * power(554.37));
    // The octave gets a looser bound than the neighbouring semitones, which leaves room for an
    // overtone there.
    EXPECT_GT(base, 2.0 * power(1046.5));
}

namespace {

// Alternating +1 / -1: mean exactly 0, every untouched sample at magnitude 1.
std::vector<float> Alternating(size_t length) {
    std::vector<float> s(length);
    for (size_t i = 0; i < length; ++i) s[i] = i % 2 == 0 ? 1.0f : -1.0f;
    return s;
}

}  // namespace

TEST(SoundSynthFinish, FadeLengthsFollowTheRate) {
    struct Case {
        int32_t Rate;
        size_t FadeIn;
        size_t FadeOut;
    };
    const float peak = 0.8f;
    for (const Case& c : {Case{48000, 48, 240}, Case{44100, 44, 220}, Case{1000, 1, 5}, Case{999, 0, 4},
                          Case{200, 0, 1}, Case{199, 0, 0}}) {
        // 600 samples is an even count, so the mean is exactly 0, and it exceeds 48 + 240, so the
        // two fades never overlap and some samples in between stay at full size.
        std::vector<float> s = Alternating(600);
        Detail::Finish(s, c.Rate, peak);
        for (size_t i = 0; i < s.size(); ++i) {
            const float sign = i % 2 == 0 ? 1.0f : -1.0f;
            float expected = sign * peak;
            if (i < c.FadeIn) {
                expected = sign * static_cast<float>(i) / static_cast<float>(c.FadeIn) * peak;
            }
            const size_t fromEnd = s.size() - 1 - i;
            if (fromEnd < c.FadeOut) {
                expected = sign * static_cast<float>(fromEnd) / static_cast<float>(c.FadeOut) * peak;
            }
            ASSERT_FLOAT_EQ(s[i], expected) << c.Rate << " Hz, sample " << i;
        }
    }
}

TEST(SoundSynthFinish, RemovesTheMeanBeforeNormalising) {
    std::vector<float> s = {1.5f, 0.5f, 1.5f, 0.5f, 1.5f, 0.5f};
    Detail::Finish(s, 100, 0.5f);
    for (size_t i = 0; i < s.size(); ++i) EXPECT_FLOAT_EQ(s[i], i % 2 == 0 ? 0.5f : -0.5f) << i;
}

// A buffer that is pure offset (0.25 sums exactly) has nothing left once the mean is gone.
TEST(SoundSynthFinish, SilenceStaysSilent) {
    // Taken by value because Finish edits in place and the elements of an initializer list are
    // const. With no magnitude to scale by, a division by zero would give NaN, which fails the
    // comparison with 0.
    for (std::vector<float> s : {std::vector<float>(512, 0.0f), std::vector<float>(512, 0.25f)}) {
        Detail::Finish(s, 48000, 0.9f);
        for (const float v : s) ASSERT_EQ(v, 0.0f);
    }
    std::vector<float> empty;
    Detail::Finish(empty, 48000, 0.9f);
    EXPECT_TRUE(empty.empty());
}

// Both fades are clamped to the buffer and overlap; only the sample both leave alone keeps its size.
TEST(SoundSynthFinish, FadesLongerThanTheBuffer) {
    std::vector<float> s = {1.0f, -1.0f, 1.0f, -1.0f};
    Detail::Finish(s, 48000, 0.5f);
    // In: x0, x1/4, x2/2, x3*3/4; out: x3*0, x2/4... => magnitudes 0, 1/4*2/4, 2/4*1/4, 0.
    EXPECT_EQ(s[0], 0.0f);
    EXPECT_EQ(s[3], 0.0f);
    // Scaling comes after the fades: the two middle samples have both shrunk to 1/8, and a factor
    // of 4 brings them to the requested 0.5.
    EXPECT_FLOAT_EQ(s[1], -0.5f);
    EXPECT_FLOAT_EQ(s[2], 0.5f);
}

namespace {

constexpr float Guard = 99.0f;

// Mixes into the middle `length` samples of a guarded array, so a write past either end shows.
std::vector<float> MixGuarded(size_t length, std::span<const float> sound, size_t offset, float pitch,
                              float gain, float fill = 0.0f) {
    // One extra element at each end holds the guard. The fill value stands for sound already in
    // the target, which lets a test tell adding from overwriting.
    std::vector<float> backing(length + 2, fill);
    backing.front() = Guard;
    backing.back() = Guard;
    Detail::Mix(std::span<float>(backing).subspan(1, length), sound, offset, pitch, gain);
    EXPECT_EQ(backing.front(), Guard);
    EXPECT_EQ(backing.back(), Guard);
    return std::vector<float>(backing.begin() + 1, backing.end() - 1);
}

// Each sample equals its own index, so an output value at gain 1 reads directly as the position it
// was taken from.
const std::vector<float> Ramp = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f};

}  // namespace

TEST(SoundSynthMix, PitchOneCopiesAllButTheLastSample) {
    EXPECT_EQ(MixGuarded(8, Ramp, 0, 1.0f, 1.0f), std::vector<float>({0, 1, 2, 3, 0, 0, 0, 0}));
}

TEST(SoundSynthMix, HigherPitchStopsEarly) {
    // The third read would need sound[5]: the copy is only two samples long.
    EXPECT_EQ(MixGuarded(8, Ramp, 0, 2.0f, 1.0f), std::vector<float>({0, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(MixGuarded(8, Ramp, 2, 1.5f, 1.0f), std::vector<float>({0, 0, 0, 1.5f, 3, 0, 0, 0}));
}

TEST(SoundSynthMix, LowerPitchInterpolates) {
    // Reads fall at 0, 0.5, 1 and so on up to 3.5. The next, at 4, would need a neighbour at index
    // 5, so eight samples are written, starting at index 1.
    EXPECT_EQ(MixGuarded(10, Ramp, 1, 0.5f, 1.0f),
              std::vector<float>({0, 0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f, 0}));
}

TEST(SoundSynthMix, AddsWithGain) {
    // The target already holds 1, so the third sample becomes 1 + 2 * 0.5 = 2, and the last, which
    // the copy does not reach, stays 1.
    EXPECT_EQ(MixGuarded(5, Ramp, 0, 1.0f, 0.5f, 1.0f), std::vector<float>({1, 1.5f, 2, 2.5f, 1}));
}

TEST(SoundSynthMix, NeverWritesPastTheTarget) {
    const std::vector<float> longSound(100, 1.0f);
    EXPECT_EQ(MixGuarded(4, longSound, 1, 1.0f, 1.0f), std::vector<float>({0, 1, 1, 1}));
    EXPECT_EQ(MixGuarded(4, longSound, 4, 1.0f, 1.0f), std::vector<float>(4, 0.0f));
    // An offset beyond the end must be caught before it is subtracted from the length, as the
    // unsigned difference would wrap to a huge count.
    EXPECT_EQ(MixGuarded(4, longSound, 1000, 1.0f, 1.0f), std::vector<float>(4, 0.0f));
    EXPECT_EQ(MixGuarded(0, longSound, 0, 1.0f, 1.0f), std::vector<float>());
}

TEST(SoundSynthMix, SoundsTooShortToInterpolateAddNothing) {
    // A lone sample has no right-hand neighbour to interpolate with. For the empty sound below,
    // size minus one would wrap around.
    EXPECT_EQ(MixGuarded(3, std::vector<float>{5.0f}, 0, 1.0f, 1.0f), std::vector<float>(3, 0.0f));
    EXPECT_EQ(MixGuarded(3, std::vector<float>{}, 0, 1.0f, 1.0f), std::vector<float>(3, 0.0f));
}
