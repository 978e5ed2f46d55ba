#pragma once
// The loudness table of the game's sounds (content/sound_levels.json): for each sound the level
// of its loudest short stretch, in dBFS, and one ceiling for every peak. Clips are brought to
// their level once, when they are loaded, so the mix is balanced however a sound is made.
//
// {"peak": -4, "tolerance": 1, "levels": {"explosion": -14, ...}}
#include <map>
#include <string>

#include "platform/audio/clip_bank.h"

namespace sf {

struct SoundLevels {
    double peakDb = -4;     // no clip peaks above this
    double toleranceDb = 1;  // how far below its level a clip held down by the ceiling may stay
    std::map<std::string, double> rmsDb;
};

// Throws std::runtime_error naming the file and the entry on a malformed table.
SoundLevels loadSoundLevels(const std::string& path);

// The bank with every clip the table names scaled to its level (or less, where the peak
// ceiling rules); the others unchanged. Throws when the table names a sound the bank lacks.
// A bank handed over whole lets each clip go as soon as its scaled copy is made.
ClipBank applySoundLevels(ClipBank bank, const SoundLevels& levels);

}  // namespace sf
