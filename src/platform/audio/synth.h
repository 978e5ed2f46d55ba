#pragma once
// Retro sound-effect synthesis: one or more oscillator layers, each with its own envelope,
// pitch movement and filters, mixed into a mono clip. Noise is seeded, so equal parameters
// always give equal samples.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/clip.h"

namespace sf {

enum class Wave { Square, Saw, Triangle, Sine, Noise };

struct SynthLayer {
    Wave wave = Wave::Square;
    float duty = 0.5f;       // square: fraction of the period spent high
    float dutySweep = 0;     // duty change per second

    // Envelope in seconds; punch lifts the start of the sustain to (1 + punch) and falls to 1.
    float attack = 0, sustain = 0.1f, punch = 0, decay = 0.1f;

    float frequency = 440;   // Hz; for noise, half the rate at which new random values are drawn
    float slide = 0;         // octaves per second
    float deltaSlide = 0;    // octaves per second per second

    float vibratoDepth = 0;  // semitones
    float vibratoSpeed = 0;  // Hz

    // Arpeggio: after each `arpeggioTime` seconds the pitch moves to the next offset (semitones
    // from the base). Looping cycles through 0, offsets..., 0, offsets... for chords.
    std::vector<float> arpeggio;
    float arpeggioTime = 0;
    bool arpeggioLoop = false;

    float lowPass = 0;           // cutoff Hz, 0 = off
    float lowPassSweep = 0;      // octaves per second
    float lowPassResonance = 0;  // 0..1
    float highPass = 0;          // cutoff Hz, 0 = off
    float highPassSweep = 0;     // octaves per second

    float repeat = 0;  // seconds; restarts pitch, arpeggio and duty (not the envelope), 0 = off
    float volume = 1;
    float delay = 0;   // seconds of silence before the layer starts

    float seconds() const { return delay + attack + sustain + decay; }
};

struct SynthEffect {
    float volume = 1;
    std::uint32_t seed = 1;
    std::vector<SynthLayer> layers;
};

// Adds the layer (without its delay) into `out`, scaled by `gain`; stops at the end of the
// envelope or of `out`, whichever comes first.
void renderLayer(const SynthLayer& layer, std::uint32_t seed, std::span<float> out, float gain,
                 int sampleRate = kAudioRate);

// Number of samples a layer covers at `sampleRate`, delay included.
std::size_t layerFrames(const SynthLayer& layer, int sampleRate = kAudioRate);

// Number of samples synthesize() makes: the longest layer's.
std::size_t effectFrames(const SynthEffect& effect, int sampleRate = kAudioRate);

Clip synthesize(const SynthEffect& effect, int sampleRate = kAudioRate);

}  // namespace sf
