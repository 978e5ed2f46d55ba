#pragma once
// A mono sound in memory: float samples in [-1, 1] at a fixed rate.
#include <cstddef>
#include <vector>

namespace sf {

constexpr int kAudioRate = 44100;

struct Clip {
    std::vector<float> samples;
    int sampleRate = kAudioRate;

    std::size_t frames() const { return samples.size(); }
    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

}  // namespace sf
