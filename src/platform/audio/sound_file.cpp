#include "platform/audio/sound_file.h"

#include <fmt/format.h>

#include <filesystem>
#include <stdexcept>

#include "platform/audio/effect_file.h"
#include "platform/audio/json_fields.h"
#include "platform/audio/music.h"
#include "platform/audio/wav_reader.h"

namespace sf {

Clip loadSoundFile(const std::string& path, int sampleRate) {
    const std::string ext = std::filesystem::path(path).extension().string();
    if (ext == ".wav") return loadWav(path, sampleRate);
    if (ext != ".json")
        throw std::runtime_error(fmt::format("{}: not a sound file (expected .json or .wav)", path));
    const nlohmann::json root = audio_detail::parseJsonFile(path);
    const bool music = root.is_object() && root.contains("type") && root["type"] == "music";
    if (music)
        return scoredClip(scoreMusic(parseMusic(root, path), sampleRate), sampleRate);
    return synthesize(parseEffect(root, path), sampleRate);
}

}  // namespace sf
