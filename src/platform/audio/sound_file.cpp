/*
 * Loads a sound by its file extension and, for JSON, by its "type" field: music becomes a score,
 * everything else goes to the effect parser. When the caller does not want the sound itself, the
 * same parsing and checks run, but the result holds only a length.
 */
#include "platform/audio/sound_file.h"

#include <fmt/format.h>

#include <filesystem>
#include <stdexcept>

#include "platform/audio/effect_file.h"
#include "platform/audio/json_fields.h"
#include "platform/audio/music.h"
#include "platform/audio/wav_reader.h"

namespace sf {

namespace {

Clip silentClip(std::size_t frames, int sampleRate) {
    Clip clip;
    clip.sampleRate = sampleRate;
    clip.silentFrames = frames;
    return clip;
}

}  // namespace

Clip loadSoundFile(const std::string& path, int sampleRate, ClipContent content) {
    const bool sound = content == ClipContent::Sound;
    const std::string ext = std::filesystem::path(path).extension().string();
    // The comparison is case-sensitive, so ".WAV" ends in the error below.
    if (ext == ".wav") {
        Clip clip = loadWav(path, sampleRate);
        // A recording's length is taken from the loaded clip, so it is read in full even for a
        // silent one.
        return sound ? clip : silentClip(clip.frames(), sampleRate);
    }
    if (ext != ".json")
        throw std::runtime_error(fmt::format("{}: not a sound file (expected .json or .wav)", path));
    const nlohmann::json root = audio_detail::parseJsonFile(path);
    const bool music = root.is_object() && root.contains("type") && root["type"] == "music";
    if (music) {
        const Music m = parseMusic(root, path);
        return sound ? scoredClip(scoreMusic(m, sampleRate), sampleRate)
                     : silentClip(musicFrames(m, sampleRate), sampleRate);
    }
    const SynthEffect e = parseEffect(root, path);
    return sound ? synthesize(e, sampleRate) : silentClip(effectFrames(e, sampleRate), sampleRate);
}

}  // namespace sf
