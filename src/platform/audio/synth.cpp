/*
 * Renders synthesizer layers into float samples. synthesize sizes a clip for the longest layer and
 * adds each one at its delay through renderLayer, which picks the renderWave instance for the
 * layer's wave. There, every 32-sample block sets pitch, duty and filter coefficients, and each
 * sample then passes from oscillator through low-pass and high-pass to the envelope. Output is
 * added to the buffer, so callers must supply a zeroed one unless they want to mix.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sf {
namespace {

// Pitch, vibrato, duty and filter cutoffs change slowly, so they are updated once per block;
// only the oscillator, envelope and filters run per sample.
constexpr int kBlock = 32;
constexpr double kTwoPi = 6.283185307179586;

// xorshift32 seeded through a splitmix step so that seeds 0, 1, 2... start far apart.
class Noise {
public:
    explicit Noise(std::uint32_t seed) {
        std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        // Xorshift never leaves state 0, so the lowest bit is forced on.
        state_ = std::uint32_t(z ^ (z >> 31)) | 1u;
    }
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The top 24 bits fit a float exactly and are scaled to -1 up to just below 1.
        return float(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    std::uint32_t state_;
};

// Band-limited step correction: removes most of the aliasing of naive square and saw waves.
double polyBlep(double t, double dt) {
    // t is the phase since the step and dt the phase per sample. The result is -1 right at the
    // step and fades to 0 within one sample; before the next step it rises from 0 to 1. Added to
    // an upward jump from -1 to 1, it makes both sides meet at 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

std::size_t toFrames(float seconds, int rate) {
    return seconds > 0 ? std::size_t(std::lround(double(seconds) * rate)) : 0;
}

// Semitone offset of the arpeggio `t` seconds after the pitch (re)started.
double arpeggioOffset(const SynthLayer& l, double t) {
    // Also guards the division by arpeggioTime below. With offsets {4, 7} and 0.05 s per step, t =
    // 0.12 is step 2 and gives 7; at 0.16, step 3, a loop is back at 0 while a single run stays on
    // 7.
    if (l.arpeggio.empty() || l.arpeggioTime <= 0) return 0.0;
    const auto step = std::size_t(t / l.arpeggioTime);
    const std::size_t n = l.arpeggio.size();
    if (l.arpeggioLoop) {
        const std::size_t k = step % (n + 1);
        return k == 0 ? 0.0 : l.arpeggio[k - 1];
    }
    return step == 0 ? 0.0 : l.arpeggio[std::min(step, n) - 1];
}

// Zero-delay-feedback state-variable low-pass and one-pole high-pass: stable at any cutoff.
struct LowPass {
    double ic1 = 0, ic2 = 0, a1 = 1, a2 = 0, a3 = 0;
    void set(double cutoff, double resonance, int rate) {
        // The tangent grows without bound toward half the sample rate, so renderWave clamps the
        // cutoff to 0.45 of the rate.
        const double g = std::tan(kTwoPi * 0.5 * cutoff / rate);
        const double k = 1.414 * (1.0 - resonance) + 0.1 * resonance;  // flat (Q 0.7) to ringing (Q 10)
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    double process(double x) {
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        return v2;
    }
};

struct HighPass {
    // Keeps a one-pole low-pass in s and returns the input minus its output.
    double s = 0, G = 0;
    void set(double cutoff, int rate) {
        const double g = std::tan(kTwoPi * 0.5 * cutoff / rate);
        G = g / (1.0 + g);
    }
    double process(double x) {
        const double v = (x - s) * G;
        const double lp = v + s;
        s = lp + v;
        return x - lp;
    }
};

// Piecewise-linear envelope: attack, sustain (with punch), decay. The render loop runs each
// straight piece without a stage test per sample.
class Envelope {
public:
    Envelope(std::size_t attack, std::size_t sustain, std::size_t decay, double punch)
        : ends_{attack, attack + sustain, attack + sustain + decay}, punch_(punch) {
        enter(0);
    }
    // After the last stage the end is out of reach, so the render loop stops asking for another
    // piece.
    std::size_t pieceEnd() const { return stage_ < 3 ? ends_[stage_] : SIZE_MAX; }
    void next() { enter(stage_ + 1); }
    double level = 0, step = 0;

private:
    void enter(int stage) {
        stage_ = stage;
        // Skip empty stages so that pieceEnd() always lies ahead of the current sample.
        while (stage_ < 3 && ends_[stage_] == (stage_ == 0 ? 0 : ends_[stage_ - 1])) ++stage_;
        if (stage_ >= 3) {
            level = step = 0;
            return;
        }
        const double len = double(ends_[stage_] - (stage_ == 0 ? 0 : ends_[stage_ - 1]));
        // Punch makes the sustain start above full level and sink to it: with punch 0.5 and 100
        // frames, level starts at 1.5 and step is -0.005.
        const double from[] = {0.0, 1.0 + punch_, 1.0}, to[] = {1.0, 1.0, 0.0};
        level = from[stage_];
        step = (to[stage_] - from[stage_]) / len;
    }

    std::size_t ends_[3];
    double punch_;
    int stage_ = 0;
};

// One oscillator per wave, so the per-sample loop has no wave switch. `dt` is the phase step
// (frequency / rate) of the current control block.
template <Wave W>
class Oscillator {
public:
    explicit Oscillator(std::uint32_t seed) : noise_(seed), noiseValue_(noise_.next()) {}

    // Must run before the block's first next(). Recomputing sine and cosine from the running phase
    // keeps a pitch change free of jumps and limits the rotation's rounding drift to one block.
    void startBlock(double dt) {
        dt_ = dt;
        if constexpr (W == Wave::Sine) {  // rotate a unit vector instead of calling sin per sample
            sin_ = std::sin(kTwoPi * phase_);
            cos_ = std::cos(kTwoPi * phase_);
            rotSin_ = std::sin(kTwoPi * dt);
            rotCos_ = std::cos(kTwoPi * dt);
        }
    }

    double next(double duty) {
        double v;
        if constexpr (W == Wave::Square) {
            // Phase measured from the falling edge, which lies at duty, so the same correction can
            // be used there with the opposite sign.
            double fall = phase_ + 1.0 - duty;
            if (fall >= 1.0) fall -= 1.0;
            // Centred on zero: a narrow pulse would otherwise carry a DC offset into the mix.
            v = (phase_ < duty ? 1.0 : -1.0) + polyBlep(phase_, dt_) - polyBlep(fall, dt_) -
                (2.0 * duty - 1.0);
        } else if constexpr (W == Wave::Saw) {
            // The saw drops from 1 to -1 at the wrap, hence the correction is subtracted.
            v = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt_);
        } else if constexpr (W == Wave::Triangle) {
            v = 4.0 * std::abs(phase_ - 0.5) - 1.0;
        } else if constexpr (W == Wave::Sine) {
            v = sin_;
            // v still holds the old sine, which the cosine update on the next line needs.
            sin_ = v * rotCos_ + cos_ * rotSin_;
            cos_ = cos_ * rotCos_ - v * rotSin_;
        } else {  // a new random value every half period
            noisePhase_ += 2.0 * dt_;
            if (noisePhase_ >= 1.0) {
                // Noise may run at up to the sample rate, where this phase advances by 2 per
                // sample, so subtracting 1 would not be enough.
                noisePhase_ -= std::floor(noisePhase_);
                noiseValue_ = noise_.next();
            }
            v = noiseValue_;
        }
        phase_ += dt_;
        if (phase_ >= 1.0) phase_ -= 1.0;
        return v;
    }

private:
    double phase_ = 0, dt_ = 0;
    double sin_ = 0, cos_ = 1, rotSin_ = 0, rotCos_ = 1;
    // Must be declared before noiseValue_, whose initializer draws the first value from it.
    Noise noise_;
    double noisePhase_ = 0, noiseValue_;
};

// Adds one layer to out, without its delay. nA, nS and nD are the attack, sustain and decay
// lengths in frames.
template <Wave W>
void renderWave(const SynthLayer& l, std::uint32_t seed, std::span<float> out, double amp, int rate,
                std::size_t nA, std::size_t nS, std::size_t nD) {
    // A shorter span cuts the sound off, which is how music events end early.
    const std::size_t total = std::min(nA + nS + nD, out.size());
    const double log2f0 = std::log2(std::max(l.frequency, 1.0f));
    const double maxFreq = W == Wave::Noise ? rate : 0.45 * rate;
    const double invRate = 1.0 / rate;
    const bool useLowPass = l.lowPass > 0, useHighPass = l.highPass > 0;

    Oscillator<W> osc(seed);
    Envelope env(nA, nS, nD, l.punch);
    LowPass lp;
    HighPass hp;
    for (std::size_t block = 0; block < total; block += kBlock) {
        const double t = double(block) * invRate;
        // Slide, arpeggio and duty sweep start over at each repeat; vibrato, the filter sweeps and
        // the envelope run on through the whole sound.
        const double local = l.repeat > 0 ? std::fmod(t, double(l.repeat)) : t;
        // Slide counts octaves per second: a slide of 1 has raised the pitch by 6 semitones after
        // half a second.
        double semis = 12.0 * (l.slide * local + 0.5 * l.deltaSlide * local * local) +
                       arpeggioOffset(l, local);
        if (l.vibratoDepth != 0) semis += l.vibratoDepth * std::sin(kTwoPi * l.vibratoSpeed * t);
        osc.startBlock(std::clamp(std::exp2(log2f0 + semis / 12.0), 10.0, maxFreq) * invRate);
        const double duty = std::clamp(double(l.duty) + l.dutySweep * local, 0.01, 0.99);
        if (useLowPass)
            lp.set(std::clamp(l.lowPass * std::exp2(l.lowPassSweep * t), 10.0, 0.45 * rate),
                   l.lowPassResonance, rate);
        if (useHighPass)
            hp.set(std::clamp(l.highPass * std::exp2(l.highPassSweep * t), 1.0, 0.45 * rate), rate);

        const std::size_t blockEnd = std::min(block + kBlock, total);
        for (std::size_t i = block; i < blockEnd;) {
            // An envelope piece can end inside a block, so the block is split there. next() skips
            // empty pieces, which guarantees that end lies beyond i and the loop advances.
            if (i == env.pieceEnd()) env.next();
            const std::size_t end = std::min(blockEnd, env.pieceEnd());
            for (; i < end; ++i) {
                double v = osc.next(duty);
                if (useLowPass) v = lp.process(v);
                if (useHighPass) v = hp.process(v);
                out[i] += float(v * env.level * amp);
                env.level += env.step;
            }
        }
    }
}

}  // namespace

// Each part is rounded on its own, exactly as renderLayer does, so a buffer of this size holds the
// whole layer.
std::size_t layerFrames(const SynthLayer& l, int rate) {
    return toFrames(l.delay, rate) + toFrames(l.attack, rate) + toFrames(l.sustain, rate) +
           toFrames(l.decay, rate);
}

// Leaves out the delay: the caller offsets the span, as synthesize and renderEvent do.
void renderLayer(const SynthLayer& l, std::uint32_t seed, std::span<float> out, float gain,
                 int rate) {
    const std::size_t nA = toFrames(l.attack, rate);
    const std::size_t nS = toFrames(l.sustain, rate);
    const std::size_t nD = toFrames(l.decay, rate);
    const double amp = double(gain) * l.volume;
    switch (l.wave) {
    case Wave::Square: return renderWave<Wave::Square>(l, seed, out, amp, rate, nA, nS, nD);
    case Wave::Saw: return renderWave<Wave::Saw>(l, seed, out, amp, rate, nA, nS, nD);
    case Wave::Triangle: return renderWave<Wave::Triangle>(l, seed, out, amp, rate, nA, nS, nD);
    case Wave::Sine: return renderWave<Wave::Sine>(l, seed, out, amp, rate, nA, nS, nD);
    case Wave::Noise: return renderWave<Wave::Noise>(l, seed, out, amp, rate, nA, nS, nD);
    }
}

std::size_t effectFrames(const SynthEffect& effect, int rate) {
    std::size_t total = 0;
    for (const auto& layer : effect.layers) total = std::max(total, layerFrames(layer, rate));
    return total;
}

Clip synthesize(const SynthEffect& effect, int rate) {
    Clip clip;
    clip.sampleRate = rate;
    clip.samples.assign(effectFrames(effect, rate), 0.0f);
    for (std::size_t i = 0; i < effect.layers.size(); ++i) {
        const SynthLayer& layer = effect.layers[i];
        // Never beyond the clip, because effectFrames counts this delay in the total.
        const std::size_t start = toFrames(layer.delay, rate);
        // A different seed per layer keeps two noise layers of one effect from being identical,
        // while the same effect seed reproduces the same clip.
        renderLayer(layer, effect.seed + std::uint32_t(i) * 0x9E3779B9u,
                    std::span<float>(clip.samples).subspan(start), effect.volume, rate);
    }
    return clip;
}

}  // namespace sf
