// Prints the sound mix: each sound's level as loaded (after content/sound_levels.json) and as
// heard in play (times its volume in the play scene's catalogue), against the music.
//   sound_levels [CONTENT_DIR] [MIX.wav]
// With a recorded mix (swarmfront --audio-out), also its peak and how much of it comes within
// 1 dB of full scale.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/clip_bank.h"
#include "platform/audio/loudness.h"
#include "platform/audio/music.h"
#include "platform/audio/sound_levels.h"

using namespace sf;

namespace {

// Catalogue volumes by sound name, from the play scene's sound manager.
std::map<std::string, double> catalogueVolumes(const std::string& scene) {
    std::map<std::string, double> out;
    std::ifstream in(scene);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    std::vector<const nlohmann::json*> todo;
    if (j.contains("entities"))
        for (const auto& e : j["entities"]) todo.push_back(&e);
    while (!todo.empty()) {
        const nlohmann::json& e = *todo.back();
        todo.pop_back();
        for (const auto& c : e.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "SoundManager")
                for (const auto& s : c["sounds"]) out[s.value("name", "")] = s.value("volume", 0.7);
        for (const auto& ch : e.value("children", nlohmann::json::array())) todo.push_back(&ch);
    }
    return out;
}

int wavReport(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string d((std::istreambuf_iterator<char>(in)), {});
    size_t at = d.find("data");
    if (d.size() < 44 || at == std::string::npos) {
        fmt::print("{}: not a WAV file\n", path);
        return 1;
    }
    const double nearFull = fromDb(-1) * 32767;
    int peak = 0;
    size_t loud = 0, n = 0;
    for (size_t i = at + 8; i + 1 < d.size(); i += 2, ++n) {
        int v = std::abs(int(int16_t(uint8_t(d[i]) | (uint8_t(d[i + 1]) << 8))));
        peak = std::max(peak, v);
        loud += v > nearFull;
    }
    fmt::print("\n{}: {:.1f} s, peak {:.2f} dBFS, {} samples above -1 dBFS\n", path, double(n) / 2 / kAudioRate,
               toDb(peak / 32767.0), loud);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string content = argc > 1 ? argv[1] : SF_SOURCE_DIR "/content";
    std::error_code ec;  // a content folder without a table shows its sounds as made
    const bool hasTable = std::filesystem::is_regular_file(content + "/sound_levels.json", ec);
    const SoundLevels table = hasTable ? loadSoundLevels(content + "/sound_levels.json") : SoundLevels{};
    const ClipBank bank = applySoundLevels(loadSoundFolder(content + "/sounds"), table);
    auto volumes = catalogueVolumes(content + "/scenes/ClassicMode.json");

    const auto music = bank.find("music");
    const double musicVol = volumes.count("music") ? volumes["music"] : 1;
    std::vector<float> loop = music->samples;
    if (music->score) {  // kept as a score: render the loop to measure it
        loop.assign(music->frames(), 0.0f);
        music->score->addTo(0, loop);
    }
    const double musicDb = measureLoudness(loop, music->sampleRate, music->seconds()).rmsDb + toDb(musicVol);
    fmt::print("music in play: {:.1f} dBFS RMS over the loop (volume {:.2f})\n\n", musicDb, musicVol);
    fmt::print("{:<20} {:>7} {:>7} {:>7} | {:>6} {:>8} {:>8} {:>9}\n", "sound", "target", "rms", "peak", "volume",
               "rms play", "peak play", "vs music");
    for (const NamedClip& c : bank.clips()) {
        if (c.name == "music") continue;
        Loudness l = measureLoudness(c.clip->samples, c.clip->sampleRate);
        auto t = table.rmsDb.find(c.name);
        double vol = volumes.count(c.name) ? volumes[c.name] : 0.7;
        fmt::print("{:<20} {:>7} {:>7.1f} {:>7.1f} | {:>6.2f} {:>8.1f} {:>9.1f} {:>+9.1f}\n", c.name,
                   t == table.rmsDb.end() ? std::string("-") : fmt::format("{:.0f}", t->second), l.rmsDb, l.peakDb, vol,
                   l.rmsDb + toDb(vol), l.peakDb + toDb(vol), l.rmsDb + toDb(vol) - musicDb);
    }
    return argc > 2 ? wavReport(argv[2]) : 0;
}
