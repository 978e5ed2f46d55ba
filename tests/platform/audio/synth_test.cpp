/*
 * Checks a synthesizer that turns a description of layers into a Clip. Most tests start from a
 * plain tone, change the few fields under test, render it and measure the samples: crossings for
 * pitch, peak for the envelope, RMS for filters, share of positive samples for duty. Where a value
 * glides, the expected figure is the one at the middle of the measured window. Noise and mixing
 * are checked by comparing whole renders with each other.
 */
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include "audio_test_util.h"

namespace sf {
namespace {

using test::peak;
using test::risingCrossings;

// With no decay the layer lasts exactly its sustain time. The fields not set here keep their
// defaults, so a test sees only the effect it switches on.
SynthLayer tone(Wave wave, float freq, float seconds) {
    SynthLayer l;
    l.wave = wave;
    l.frequency = freq;
    l.sustain = seconds;
    l.decay = 0;
    return l;
}

// The leading 1 is the effect's overall volume, so the layer comes out at its own level.
Clip render(const SynthLayer& l, std::uint32_t seed = 1) {
    return synthesize(SynthEffect{1, seed, {l}});
}

// A view into the clip, valid only as long as the clip is. A clip rendered inside the same
// expression lives until that expression ends, which is enough for peak or rms around it.
std::span<const float> window(const Clip& c, double from, double to) {
    const auto a = std::size_t(from * c.sampleRate), b = std::size_t(to * c.sampleRate);
    return std::span<const float>(c.samples).subspan(a, b - a);
}

// Frequency measured from the crossings within [from, to).
double measuredHz(const Clip& c, double from, double to) {
    // Gives the average over the window. For a moving pitch that lies close to the pitch at the
    // window's middle.
    return risingCrossings(window(c, from, to)) / (to - from);
}

std::string waveName(const ::testing::TestParamInfo<Wave>& info) {
    // Indexed by the enum's value, so the order must follow Wave, and a wave added there needs a
    // name here before it is used as a parameter. GoogleTest accepts only letters, digits and
    // underscores in these names.
    static const char* const names[] = {"Square", "Saw", "Triangle", "Sine", "Noise"};
    return names[int(info.param)];
}

class WaveShape : public ::testing::TestWithParam<Wave> {};

TEST_P(WaveShape, OneSecondAt440HzCrosses440TimesAndStaysInRange) {
    const Clip c = render(tone(GetParam(), 440, 1));
    ASSERT_EQ(c.frames(), 44100u);
    // The tolerance of 1 leaves open whether a crossing right at the clip's edge is counted.
    EXPECT_NEAR(risingCrossings(c.samples), 440, 1);
    EXPECT_LE(peak(c.samples), 1.1f);  // band-limited edges overshoot a little
    EXPECT_GE(peak(c.samples), 0.95f);
}

// Noise is not among the values because it has no steady period, so a count of 440 crossings would
// not hold for it.
INSTANTIATE_TEST_SUITE_P(Waves, WaveShape,
                         ::testing::Values(Wave::Square, Wave::Saw, Wave::Triangle, Wave::Sine),
                         waveName);

TEST(Synth, SquareDutySetsTheShareOfHighSamples) {
    for (float duty : {0.125f, 0.25f, 0.5f, 0.75f}) {
        SynthLayer l = tone(Wave::Square, 100, 1);
        l.duty = duty;
        const Clip c = render(l);
        // One period is 441 samples, so a duty of 0.125 gives about 55 high ones. Counting signs
        // leaves the overshoot at the edges out of the result.
        const auto high = std::count_if(c.samples.begin(), c.samples.end(), [](float v) { return v > 0; });
        EXPECT_NEAR(double(high) / double(c.frames()), duty, 0.01) << "duty " << duty;
    }
}

TEST(Synth, EnvelopeStagesHaveTheirLengthsAndLevels) {
    // The stages follow each other: attack to 0.1 s, sustain to 0.3 s, decay to 0.6 s. Punch lifts
    // the start of the sustain to 1 + 0.5 and fades to nothing by its end. The layer volume of 0.5
    // scales all of it, hence the factor in each expected peak.
    SynthLayer l = tone(Wave::Square, 200, 0.2f);
    l.attack = 0.1f;
    l.decay = 0.3f;
    l.punch = 0.5f;
    l.volume = 0.5f;
    const Clip c = render(l);
    EXPECT_EQ(c.frames(), std::size_t(0.6 * 44100));
    EXPECT_NEAR(c.seconds(), l.seconds(), 1e-4);
    // A square wave's magnitude traces the envelope; windows of one period catch its top.
    EXPECT_NEAR(peak(window(c, 0.045, 0.05)), 0.5 * 0.5, 0.03);           // mid attack
    EXPECT_NEAR(peak(window(c, 0.1, 0.105)), 0.5 * 1.5, 0.05);            // punch at sustain start
    EXPECT_NEAR(peak(window(c, 0.29, 0.3)), 0.5 * 1.0, 0.03);             // punch gone at its end
    EXPECT_NEAR(peak(window(c, 0.445, 0.45)), 0.5 * 0.5, 0.03);           // mid decay
    EXPECT_LT(std::abs(c.samples.back()), 0.01f);                         // ends at silence
}

TEST(Synth, LayerDelayShiftsItsStart) {
    SynthLayer l = tone(Wave::Sine, 300, 0.1f);
    l.delay = 0.25f;
    const Clip c = render(l);
    EXPECT_NEAR(c.seconds(), 0.35, 1e-4);
    // Exactly zero: the delay is silence placed before the attack, and it counts towards the
    // length, 0.25 + 0.1 = 0.35 s.
    EXPECT_EQ(peak(window(c, 0, 0.25)), 0.0f);
    EXPECT_GT(peak(window(c, 0.25, 0.35)), 0.9f);
}

TEST(Synth, SlideMovesThePitchByOctavesPerSecond) {
    SynthLayer up = tone(Wave::Square, 200, 2);
    up.slide = 1;
    const Clip c = render(up);
    // One octave a second, read at the window's middle: after 0.1 s that is 200 * 2^0.1, about 214
    // Hz, and after 1.9 s about 746 Hz.
    EXPECT_NEAR(measuredHz(c, 0, 0.2), 200 * std::exp2(0.1), 15);
    EXPECT_NEAR(measuredHz(c, 1.8, 2.0), 200 * std::exp2(1.9), 30);

    SynthLayer down = tone(Wave::Square, 800, 1);
    down.slide = -1;
    down.deltaSlide = -2;  // the fall speeds up: at t, log2 f = log2 800 - t - t²
    const Clip d = render(down);
    // deltaSlide changes the slide itself, so its share of the pitch is -2 * t² / 2. At t = 0.9
    // the pitch has fallen by 0.9 + 0.81 = 1.71 octaves, to about 245 Hz.
    EXPECT_NEAR(measuredHz(d, 0.8, 1.0), 800 * std::exp2(-0.9 - 0.81), 15);
}

TEST(Synth, ArpeggioStepsThroughItsOffsetsAndCanLoop) {
    SynthLayer l = tone(Wave::Square, 200, 0.8f);
    // Semitones above the base, not above the previous step: 200 Hz, then 400, then about 300. The
    // base takes the first 0.2 s, so a full round lasts 0.6 s, and the looped version is back at
    // 200 Hz there.
    l.arpeggio = {12, 7};
    l.arpeggioTime = 0.2f;
    const Clip once = render(l);
    EXPECT_NEAR(measuredHz(once, 0.0, 0.2), 200, 10);
    EXPECT_NEAR(measuredHz(once, 0.2, 0.4), 400, 10);
    EXPECT_NEAR(measuredHz(once, 0.4, 0.6), 200 * std::exp2(7 / 12.0), 10);
    EXPECT_NEAR(measuredHz(once, 0.6, 0.8), 200 * std::exp2(7 / 12.0), 10);  // holds the last

    l.arpeggioLoop = true;
    const Clip looped = render(l);
    EXPECT_NEAR(measuredHz(looped, 0.6, 0.8), 200, 10);  // back to the base
}

TEST(Synth, RepeatRestartsThePitchMovement) {
    SynthLayer l = tone(Wave::Square, 200, 1);
    l.slide = 2;
    // At 2 octaves a second the pitch climbs from 200 towards 400 Hz in half a second, then drops
    // back to 200 and climbs again.
    l.repeat = 0.5f;
    const Clip c = render(l);
    EXPECT_NEAR(measuredHz(c, 0.0, 0.1), measuredHz(c, 0.5, 0.6), 10);
    EXPECT_GT(measuredHz(c, 0.4, 0.5), 1.8 * measuredHz(c, 0.5, 0.6));
}

TEST(Synth, VibratoSwingsAroundTheBasePitch) {
    SynthLayer l = tone(Wave::Sine, 1000, 1);
    // Depth is in semitones and speed in swings a second, so the pitch moves between about 891 and
    // 1122 Hz. The full second holds two whole swings, whose highs and lows nearly cancel in the
    // last check.
    l.vibratoDepth = 2;
    l.vibratoSpeed = 2;  // sin(2π·2t): highest at t = 0.125, lowest at t = 0.375
    const Clip c = render(l);
    EXPECT_NEAR(measuredHz(c, 0.1, 0.15), 1000 * std::exp2(2 / 12.0), 40);
    EXPECT_NEAR(measuredHz(c, 0.35, 0.4), 1000 * std::exp2(-2 / 12.0), 40);
    EXPECT_NEAR(risingCrossings(c.samples), 1000, 10);
}

TEST(Synth, DutySweepChangesTheDutyOverTime) {
    SynthLayer l = tone(Wave::Square, 100, 1);
    l.duty = 0.2f;
    l.dutySweep = 0.5f;  // 0.2 at the start, 0.7 at the end
    const Clip c = render(l);
    const auto highShare = [](std::span<const float> s) {
        return double(std::count_if(s.begin(), s.end(), [](float v) { return v > 0; })) / double(s.size());
    };
    // The middle of the window is 0.05 s, where the duty is 0.2 + 0.5 * 0.05 = 0.225; at 0.95 s it
    // is 0.675.
    EXPECT_NEAR(highShare(window(c, 0, 0.1)), 0.225, 0.03);
    EXPECT_NEAR(highShare(window(c, 0.9, 1.0)), 0.675, 0.03);
}

// One sine tone through one filter; lowPass false means the cutoff is set on the high-pass
// instead.
struct FilterCase {
    bool lowPass;
    float cutoff, toneHz;
    double minGain, maxGain;  // output RMS over input RMS
};

TEST(Synth, FiltersPassTheirBandAndCutTheOther) {
    const FilterCase cases[] = {
        {true, 2000, 100, 0.95, 1.05},   {true, 500, 8000, 0, 0.1},
        {false, 500, 10000, 0.95, 1.05}, {false, 2000, 100, 0, 0.1},
        {true, 1000, 1000, 0.6, 0.8},    {false, 1000, 1000, 0.6, 0.8},  // about -3 dB at the cutoff
    };
    for (const FilterCase& fc : cases) {
        SynthLayer l = tone(Wave::Sine, fc.toneHz, 0.5f);
        (fc.lowPass ? l.lowPass : l.highPass) = fc.cutoff;
        // A full-scale sine has an RMS of sqrt(0.5), so the quotient is the filter's gain. The
        // first 0.1 s is left out, so the filter's settling does not count.
        const double gain = test::rms(window(render(l), 0.1, 0.5)) / std::sqrt(0.5);
        EXPECT_GE(gain, fc.minGain) << (fc.lowPass ? "low" : "high") << "-pass " << fc.cutoff << " at " << fc.toneHz;
        EXPECT_LE(gain, fc.maxGain) << (fc.lowPass ? "low" : "high") << "-pass " << fc.cutoff << " at " << fc.toneHz;
    }
}

TEST(Synth, ResonanceLiftsTheCutoffAndSweepsMoveIt) {
    SynthLayer flat = tone(Wave::Sine, 1000, 0.5f);
    flat.lowPass = 1000;
    SynthLayer peaked = flat;
    peaked.lowPassResonance = 0.8f;
    // The tone sits right on the cutoff, where the flat filter passes about 0.7 of it and
    // resonance acts most strongly.
    EXPECT_GT(test::rms(window(render(peaked), 0.1, 0.5)), 2 * test::rms(window(render(flat), 0.1, 0.5)));

    // Noise through a low-pass swept down three octaves a second darkens: less of it gets through.
    SynthLayer noise = tone(Wave::Noise, 22050, 1);
    noise.lowPass = 8000;
    // Around 0.05 s the cutoff is still about 7200 Hz; around 0.95 s it has fallen by 2.85 octaves
    // to about 1100 Hz.
    noise.lowPassSweep = -3;
    const Clip c = render(noise);
    EXPECT_LT(test::rms(window(c, 0.9, 1.0)), 0.5 * test::rms(window(c, 0, 0.1)));
}

TEST(Synth, NoiseIsDeterministicPerSeed) {
    SynthEffect e{0.5f, 7, {tone(Wave::Noise, 5000, 0.3f), tone(Wave::Saw, 300, 0.2f)}};
    const Clip a = synthesize(e), b = synthesize(e);
    EXPECT_EQ(a.samples, b.samples);
    e.seed = 8;
    EXPECT_NE(synthesize(e).samples, a.samples);
}

TEST(Synth, LayersAreMixedWithTheirVolumes) {
    SynthLayer a = tone(Wave::Sine, 300, 0.2f), b = tone(Wave::Noise, 3000, 0.4f);
    b.volume = 0.25f;
    const Clip mixed = synthesize(SynthEffect{0.5f, 3, {a, b}});
    const Clip onlyA = synthesize(SynthEffect{0.5f, 3, {a}});
    SynthEffect justB{0.5f, 3, {tone(Wave::Sine, 1, 0), b}};  // b stays layer 1: same noise seed
    const Clip onlyB = synthesize(justB);
    ASSERT_EQ(mixed.frames(), onlyB.frames());  // the longest layer sets the length
    for (std::size_t i = 0; i < mixed.frames(); i += 97) {
        // Layer a ends at 0.2 s and b at 0.4 s; past its end a adds nothing to the mix.
        const float ea = i < onlyA.frames() ? onlyA.samples[i] : 0.0f;
        EXPECT_NEAR(mixed.samples[i], ea + onlyB.samples[i], 1e-6f) << i;
    }
    // The effect's volume and the layer's volume multiply: 0.5 * 0.25 = 0.125.
    EXPECT_NEAR(peak(window(onlyB, 0.25, 0.4)), 0.5 * 0.25, 0.01);
}

}  // namespace
}  // namespace sf
