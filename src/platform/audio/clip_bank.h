#pragma once
// The game's sounds by name, loaded once at start-up from the content folder.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/clip.h"

namespace sf {

struct NamedClip {
    std::string name;
    std::shared_ptr<const Clip> clip;
};

class ClipBank {
public:
    ClipBank() = default;
    // Sorts by name; throws std::runtime_error on a repeated name.
    explicit ClipBank(std::vector<NamedClip> clips);

    // nullptr when there is no clip of that name.
    std::shared_ptr<const Clip> find(std::string_view name) const;
    const std::vector<NamedClip>& clips() const { return clips_; }  // sorted by name
    std::size_t size() const { return clips_.size(); }
    // Hands the clips over, leaving the bank empty.
    std::vector<NamedClip> release() { return std::exchange(clips_, {}); }

private:
    std::vector<NamedClip> clips_;
};

// Every .json and .wav file of `dir` (not its sub-folders), named by file stem. Hidden files
// are skipped; any other file, a repeated stem or a broken sound throws, naming the file.
ClipBank loadSoundFolder(const std::string& dir, int sampleRate = kAudioRate,
                         ClipContent content = ClipContent::Sound);

}  // namespace sf
