#pragma once
// A small step sequencer that renders a seamless music loop.
//
// File layout ("type": "music"):
//   "tempo": beats per minute, "stepsPerBeat": steps per beat, "volume", "seed",
//   "channels": {name: {"volume", "instrument": layer, "hits": {token: layer}}},
//   "patterns": {name: {channel: "C4 . E4 - k . ..."}}, "song": [pattern names in order].
// A step is a note (C4, F#3, Bb5) played on the channel's instrument at that pitch, a hit
// token played as its own layer, "." to let the previous sound go on, or "-" to silence it.
// Each channel is monophonic: a sound lasts until its envelope ends or the channel's next
// event. The song repeats, so tails that run past the end are folded onto its beginning.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/audio/synth.h"

namespace sf {

struct MusicEvent {
    static constexpr int kCut = -1;
    std::size_t step = 0;
    int voice = kCut;     // index into MusicTrack::voices, or kCut
    float frequency = 0;  // note pitch; 0 keeps the voice's own frequency (hits)
};

struct MusicTrack {
    float volume = 1;
    std::vector<SynthLayer> voices;
    std::vector<MusicEvent> events;  // ordered by step
};

struct Music {
    double stepSeconds = 0.1;
    std::size_t steps = 0;
    float volume = 1;
    std::uint32_t seed = 1;
    std::vector<MusicTrack> tracks;

    double seconds() const { return stepSeconds * double(steps); }
};

Music parseMusic(const nlohmann::json& root, const std::string& file);

// One loop as its distinct sounds and where each starts. Songs repeat their bars, so this is a
// fraction of the size of the rendered loop.
struct MusicScore {
    struct Placement {
        std::size_t start;  // frame of the loop
        std::size_t sound;
    };
    std::size_t frames = 0;  // of one loop
    std::vector<std::vector<float>> sounds;
    std::vector<Placement> placements;
    // Adds frames [from, from + out.size()) of the loop repeated without end into `out`; tails
    // that run past the loop's end sound again at its start.
    void addTo(std::size_t from, std::span<float> out) const;
};

// Frames of one loop.
std::size_t musicFrames(const Music& music, int sampleRate = kAudioRate);
MusicScore scoreMusic(const Music& music, int sampleRate = kAudioRate);
// A clip that plays the score (see Clip::score).
Clip scoredClip(MusicScore score, int sampleRate = kAudioRate);
// Renders exactly one loop; playing it looped has no seam.
Clip renderMusic(const Music& music, int sampleRate = kAudioRate);

// Frequency of a note name such as "A4" (440 Hz), "C#5" or "Bb2"; 0 if it is not a note.
float noteFrequency(std::string_view name);

}  // namespace sf
