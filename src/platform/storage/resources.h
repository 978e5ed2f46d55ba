#pragma once
// Text resources under one root folder (the content folder's resources/), addressed by their
// path below it without the extension: "SpecialAttack/sweep" is SpecialAttack/sweep.xml,
// SpecialAttack/sweep.txt or SpecialAttack/sweep. A trailing ".xml" or ".txt" is what gets
// dropped; files whose names start with '.' are not resources. Texts are returned as stored.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/shared_text.h"

namespace sf {

struct TextResource {
    SharedText name;  // the full address, e.g. "XMLVectorResource/Classic/dive1"
    SharedText text;
    bool operator==(const TextResource&) const = default;
};

// A refused address (absolute, "..", NUL), two files that are the same resource, a file that
// cannot be read or is too large, or a folder address naming a file.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Resources {
public:
    explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }

    // Every resource directly in `folder` ("" is the root; a trailing '/' is allowed), ordered
    // by name byte by byte, so "dive10" sorts before "dive2". Nothing when the folder is missing.
    std::vector<TextResource> loadFolder(std::string_view folder) const;
    // Nothing when there is no such resource.
    std::optional<std::string> load(std::string_view name) const;

private:
    std::filesystem::path root_;
};

}  // namespace sf
