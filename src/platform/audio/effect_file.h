#pragma once
// Sound-effect parameter files: {"type": "effect" (optional), "volume", "seed",
// "layers": [layer, ...]}. A layer holds the fields of SynthLayer (see synth.h) with "vibrato":
// {depth, speed}, "arpeggio": {semitones, time, loop}, "lowPass": {cutoff, sweep, resonance} and
// "highPass": {cutoff, sweep} as objects. "wave" and "frequency" are required; unknown fields and
// values out of range are errors naming the file and the JSON pointer of the field.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/audio/synth.h"

namespace sf {

SynthEffect parseEffect(const nlohmann::json& root, const std::string& file);

}  // namespace sf
