#pragma once
// A mono sound in memory: float samples in [-1, 1] at a fixed rate.
#include <cstddef>
#include <memory>
#include <vector>

namespace sf {

constexpr int kAudioRate = 44100;

struct MusicScore;

// What loading a sound keeps: the sound, or only its length, for a run that nobody hears: nothing
// is synthesized, and plays last as long as the sounds would.
enum class ClipContent { Sound, LengthOnly };

struct Clip {
    std::vector<float> samples;
    int sampleRate = kAudioRate;
    // A music loop is kept as its score and mixed a block at a time as it plays; its samples
    // then stay empty.
    std::shared_ptr<const MusicScore> score;
    std::size_t scoreFrames = 0;
    // A clip loaded for its length only (ClipContent::LengthOnly) has neither samples nor score:
    // it plays silently for as long as the sound would.
    std::size_t silentFrames = 0;

    std::size_t frames() const { return score ? scoreFrames : silentFrames ? silentFrames : samples.size(); }
    bool silent() const { return silentFrames > 0; }
    double seconds() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }
};

}  // namespace sf
