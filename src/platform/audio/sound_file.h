#pragma once
// One sound file of the content folder turned into a clip: a .json effect ("type": "effect",
// the default) or music ("type": "music"), or a .wav recording.
#include <string>

#include "platform/audio/clip.h"

namespace sf {

// Throws std::runtime_error whose message starts with the path.
Clip loadSoundFile(const std::string& path, int sampleRate = kAudioRate, ClipContent content = ClipContent::Sound);

}  // namespace sf
