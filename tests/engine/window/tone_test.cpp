/*
 * Checks the tone synthesizer on its raw 16-bit samples, with no sound device involved. Presets
 * are tested for length, silent ends and peak level, sweeps for pitch by counting sign changes,
 * and noise for repeating with its seed. Specs that tone_problem objects to must also give no
 * samples from synthesize.
 */
#include "engine/window/tone.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

using eng::window::ToneSpec;
using eng::window::Waveform;

constexpr int rate = 22050;

int sign_changes(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int changes = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        // Zero counts as positive. A full wave changes sign twice, so halving the changes per
        // second gives the pitch in hertz.
        changes += (s[i - 1] < 0) != (s[i] < 0) ? 1 : 0;
    }
    return changes;
}

TEST(Tone, PresetsLastTheirDurationStartAndEndSilentAndStayUnderTheirPeak) {
    namespace tones = eng::window::tones;
    for (const ToneSpec& spec :
         {tones::pop(), tones::chime(), tones::warble(), tones::hum(), tones::hiss()}) {
        ASSERT_TRUE(tone_problem(spec).empty()) << tone_problem(spec);
        const auto samples = synthesize(spec, rate);
        ASSERT_EQ(samples.size(), std::size_t(std::lround(double(spec.seconds) * rate)));
        EXPECT_EQ(samples.front(), 0);
        EXPECT_EQ(samples.back(), 0);
        int peak = 0;
        for (std::int16_t s : samples) {
            peak = std::max(peak, std::abs(int(s)));
        }
        // The cast drops the fraction, so one step is added for samples rounded up: a volume of
        // 0.5 is 16383.5 and permits 16384.
        EXPECT_LE(peak, int(spec.volume * 32767.0f) + 1);
        EXPECT_GT(peak, int(spec.volume * 32767.0f * 0.5f)) << "the envelope reaches its body";
    }
}

TEST(Tone, PitchSweepsFromStartToEnd) {
    const ToneSpec steady{.start_hz = 440.0f, .end_hz = 440.0f, .seconds = 1.0f, .attack = 0.0f,
                          .release = 0.0f};
    const auto a = synthesize(steady, rate);
    // 440 Hz for one second gives 880 changes, give or take the ends.
    EXPECT_NEAR(sign_changes(a, 0, a.size()), 880, 4);

    const ToneSpec sweep{.start_hz = 200.0f, .end_hz = 800.0f, .seconds = 1.0f, .attack = 0.0f,
                         .release = 0.0f};
    const auto s = synthesize(sweep, rate);
    // A tenth of one second is 2205 samples. Changes × 10 / 2 turns the count back into hertz, 43
    // changes reading as 215, so one change more or less moves the result by 5.
    const std::size_t tenth = s.size() / 10;
    // Exponential sweep: ~215 Hz average over the first tenth, ~745 Hz over the last.
    EXPECT_NEAR(sign_changes(s, 0, tenth) * 10 / 2, 215, 12);
    EXPECT_NEAR(sign_changes(s, s.size() - tenth, s.size()) * 10 / 2, 745, 25);
}

TEST(Tone, NoiseRepeatsWithItsSeed) {
    ToneSpec spec = eng::window::tones::hiss();
    const auto first = synthesize(spec, rate);
    EXPECT_EQ(synthesize(spec, rate), first);
    spec.seed = 99;
    EXPECT_NE(synthesize(spec, rate), first);
}

TEST(Tone, UnusableSpecsAreNamedAndGiveNoSamples) {
    // Each case spoils one field and leaves the rest at their defaults, so the problem text must
    // name that field's fault.
    const struct {
        ToneSpec spec;
        const char* problem;
    } cases[] = {
        {{.seconds = 0.0f}, "duration"},
        {{.seconds = -1.0f}, "duration"},
        {{.start_hz = 0.0f}, "pitches"},
        {{.end_hz = -5.0f}, "pitches"},
        {{.release = -0.1f}, "release"},
        {{.volume = 1.5f}, "volume"},
        {{.vibrato_depth = 1.0f}, "vibrato"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(std::string(tone_problem(c.spec)).find(c.problem), std::string::npos)
            << c.problem;
        EXPECT_TRUE(synthesize(c.spec, rate).empty()) << c.problem;
    }
    // The default spec is combined with a sample rate of zero, which must give no samples either.
    EXPECT_TRUE(synthesize(ToneSpec{}, 0).empty());
}

}  // namespace
