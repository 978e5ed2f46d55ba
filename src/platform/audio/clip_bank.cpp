/*
 * Loads a folder of sounds into a table sorted by name and answers lookups in it by binary search.
 * loadSoundFolder lists and sorts the files, refuses clashing names, loads each file into its own
 * slot, then hands the slots to the ClipBank constructor. The constructor sorts by name, and find
 * relies on that order.
 */
#include "platform/audio/clip_bank.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "platform/audio/parallel.h"
#include "platform/audio/sound_file.h"

namespace sf {

namespace fs = std::filesystem;

ClipBank::ClipBank(std::vector<NamedClip> clips) : clips_(std::move(clips)) {
    std::sort(clips_.begin(), clips_.end(),
              [](const NamedClip& a, const NamedClip& b) { return a.name < b.name; });
    // Equal names are neighbours only after the sort above, so one pass over adjacent pairs finds
    // a repeat.
    const auto dup = std::adjacent_find(clips_.begin(), clips_.end(),
                                        [](const NamedClip& a, const NamedClip& b) { return a.name == b.name; });
    if (dup != clips_.end()) throw std::runtime_error(fmt::format("sound \"{}\" is defined twice", dup->name));
}

std::shared_ptr<const Clip> ClipBank::find(std::string_view name) const {
    const auto it = std::lower_bound(clips_.begin(), clips_.end(), name,
                                     [](const NamedClip& c, std::string_view n) { return c.name < n; });
    // lower_bound stops at the first name not below the one asked for, which may be a later name
    // or the end; both mean there is no such clip.
    return it != clips_.end() && it->name == name ? it->clip : nullptr;
}

ClipBank loadSoundFolder(const std::string& dir, int sampleRate, ClipContent content) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw std::runtime_error(fmt::format("{}: not a folder", dir));
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.filename().string().starts_with('.') || it->is_directory(ec)) continue;
        files.push_back(p);
    }
    if (ec) throw std::runtime_error(fmt::format("{}: cannot list folder: {}", dir, ec.message()));
    // A folder is listed in no fixed order; sorting makes the clash report below the same on each
    // run.
    std::sort(files.begin(), files.end());

    // Given laser.json and laser.wav, both stems are "laser" and the .wav is reported, before
    // either is loaded.
    std::map<std::string, fs::path> stems;
    for (const fs::path& p : files)
        if (auto [it, fresh] = stems.emplace(p.stem().string(), p); !fresh)
            throw std::runtime_error(fmt::format("{}: sound \"{}\" is already defined by {}", p.string(),
                                                 it->first, it->second.string()));

    // Sized up front so that each load writes just its own element and parallel calls need no
    // lock.
    std::vector<NamedClip> clips(files.size());
    const auto load = [&](std::size_t i) {
        clips[i] = {files[i].stem().string(),
                    std::make_shared<const Clip>(loadSoundFile(files[i].string(), sampleRate, content))};
    };
    // Lengths are a file read each: not worth a thread.
    if (content == ClipContent::Sound) audio_detail::parallelFor(files.size(), load);
    else
        for (std::size_t i = 0; i < files.size(); ++i) load(i);
    return ClipBank(std::move(clips));
}

}  // namespace sf
