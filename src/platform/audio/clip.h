#pragma once
// A mono sound in memory: float samples in [-1, 1] at a fixed rate.
#include <cstddef>
#include <memory>
#include <vector>

namespace sf {

constexpr int kAudioRate = 44100;

struct MusicScore;

struct Clip {
    std::vector<float> samples;
    int sampleRate = kAudioRate;
    // A music loop is kept as its score and mixed a block at a time as it plays; its samples
    // then stay empty.
    std::shared_ptr<const MusicScore> score;
    std::size_t scoreFrames = 0;

    std::size_t frames() const { return score ? scoreFrames : samples.size(); }
    double seconds() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }
};

}  // namespace sf
