/*
 * Reads the table of target levels and brings a bank's clips to them. loadSoundLevels checks the
 * ranges; applySoundLevels then measures each named clip and applies a single gain, limited by the
 * peak ceiling.
 */
#include "platform/audio/sound_levels.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/audio/loudness.h"
#include "platform/audio/parallel.h"

namespace sf {

namespace {

double number(const nlohmann::json& j, const std::string& path, const std::string& where, double lo, double hi) {
    if (!j.is_number()) throw std::runtime_error(fmt::format("{}: {}: expected a number", path, where));
    double v = j.get<double>();
    // Written as a negated range test so that NaN is rejected too.
    if (!(v >= lo && v <= hi)) throw std::runtime_error(fmt::format("{}: {}: {} is outside {}..{}", path, where, v, lo, hi));
    return v;
}

}  // namespace

SoundLevels loadSoundLevels(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot read");
    // With exceptions off, malformed text yields a discarded value, which the next line turns into
    // an error naming the file.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::runtime_error(path + ": not a JSON object");
    SoundLevels l;
    for (auto& [key, value] : j.items()) {
        if (key == "peak") l.peakDb = number(value, path, "/peak", -60, 0);
        else if (key == "tolerance") l.toleranceDb = number(value, path, "/tolerance", 0, 20);
        else if (key != "levels") throw std::runtime_error(fmt::format("{}: /{}: unknown field", path, key));
    }
    const auto levels = j.find("levels");
    if (levels == j.end() || !levels->is_object()) throw std::runtime_error(path + ": /levels: expected an object");
    for (auto& [name, value] : levels->items()) l.rmsDb[name] = number(value, path, "/levels/" + name, -60, 0);
    return l;
}

ClipBank applySoundLevels(ClipBank bank, const SoundLevels& levels) {
    // Checked before release() empties the bank into a plain vector.
    for (const auto& [name, db] : levels.rmsDb)
        if (!bank.find(name)) throw std::runtime_error(fmt::format("sound levels: there is no sound \"{}\"", name));
    std::vector<NamedClip> out = bank.release();
    // Each clip on its own: measured and scaled side by side, as start-up synthesised them.
    audio_detail::parallelFor(out.size(), [&](std::size_t i) {
        NamedClip& c = out[i];
        auto it = levels.rmsDb.find(c.name);
        Loudness now = measureLoudness(c.clip->samples, c.clip->sampleRate);
        if (it == levels.rmsDb.end() || now.peakDb <= -120) return;
        // The smaller gain wins. For a target of -14, a measured level of -20, a peak of -6 and a
        // ceiling of -4, the level asks for +6 dB but the peak allows +2, so the clip ends at -18.
        const double gain = std::min(fromDb(it->second - now.rmsDb), fromDb(levels.peakDb - now.peakDb));
        // Scales a copy, since other owners may share the original clip.
        auto scaled = std::make_shared<Clip>(*c.clip);
        for (float& s : scaled->samples) s = float(s * gain);
        c.clip = std::move(scaled);  // the unscaled one goes now, unless someone else holds it
    });
    return ClipBank(std::move(out));
}

}  // namespace sf
