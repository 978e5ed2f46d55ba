#pragma once
// Replacing a file so that a crash at any moment leaves either the old or the new file whole:
// a temporary file in the same folder is written and synced, renamed over the target, and then
// the folder itself is synced so that the rename survives a power cut.
#include <filesystem>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sf {

struct AtomicWriteHooks {
    // Runs once the temporary file holds the data and is synced, before it replaces the target.
    // Returning false abandons the write at that point, as a full disk or a crash would.
    std::function<bool(const std::filesystem::path& temp)> beforeRename;
};

// False with `error` set to what failed. No temporary is left behind, and the target is untouched
// unless only the final folder sync failed (the new file is then in place but may not survive a
// power cut).
bool writeFileAtomic(const std::filesystem::path& file, std::string_view data, std::string& error,
                     const AtomicWriteHooks& hooks = {});

// The whole of a small file that the game keeps: nothing when it does not exist; `error` set
// (and whatever was read returned) when it cannot be read or is over `maxBytes`, a size no real
// file of its kind reaches: `kind` names it in that message ("a preference file").
std::optional<std::string> readKeptFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                        std::string_view kind, std::string& error);

// Removes the temporaries a write of `file` left when the process was killed mid-write: hidden
// files named after it with the six-character suffix a write adds, and nothing else. Returns
// how many went. It lists the whole folder.
int removeStaleTemporaries(const std::filesystem::path& file);

// The same, only when a write of `file` was cut short: a write marks the folder while it runs
// (".NAME.writing"), so a start after writes that finished looks at one name, not at a folder
// that may be a shared one holding tens of thousands of files.
int removeInterruptedWrite(const std::filesystem::path& file);

}  // namespace sf
