#pragma once
// Loads 16-bit PCM WAV files (mono or stereo, any common rate) as mono clips at `sampleRate`.
#include <string>

#include "platform/audio/clip.h"

namespace sf {

// Throws std::runtime_error naming the file when it is not a readable 16-bit PCM WAV.
Clip loadWav(const std::string& path, int sampleRate = kAudioRate);

}  // namespace sf
