// Loads every sprite file below a folder; the sprite's name is its relative path without ".sprite".
#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/render/sprite_sheet.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxFileBytes = 16u << 20;  // far above any hand-drawn sprite

// The size is checked before the file is opened, so one over the limit is turned down without
// being loaded into memory; a path whose size cannot be read, such as a dangling link, fails at
// that step.
std::string readFile(const fs::path& path) {
    const std::string shown = path.generic_string();
    std::error_code ec;
    const auto bytes = fs::file_size(path, ec);
    if (ec) throw SpriteError(fmt::format("{}: cannot read: {}", shown, ec.message()));
    if (bytes > kMaxFileBytes)
        throw SpriteError(
            fmt::format("{}: file is {} bytes, more than a sprite file may be ({})", shown, bytes, kMaxFileBytes));
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stream that did not open yields no characters, just as an empty file does; is_open() tells
    // the two apart.
    if (in.bad() || !in.is_open()) throw SpriteError(fmt::format("{}: cannot read", shown));
    return text;
}

}  // namespace

std::vector<SpriteSheet> loadSpriteFolder(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw SpriteError(fmt::format("{}: sprite folder not found", dir.generic_string()));

    struct Entry {
        std::string name;
        fs::path path;
    };
    std::vector<Entry> entries;
    // With an error_code these calls set ec instead of throwing. A failed step ends the loop, and
    // the check after it discards the partial listing.
    fs::recursive_directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // Anything else named *.sprite (a dangling link, say) fails when read, naming the file.
        std::error_code typeEc;
        if (it->path().extension() != ".sprite" || it->is_directory(typeEc)) continue;
        fs::path rel = it->path().lexically_relative(dir);
        // Below dir, "units/tank.sprite" becomes "units/tank", with forward slashes on every
        // platform.
        entries.push_back({rel.replace_extension().generic_string(), it->path()});
    }
    if (ec) throw SpriteError(fmt::format("{}: cannot list: {}", dir.generic_string(), ec.message()));
    // Directory order is unspecified; sorting by name makes the result repeatable.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

    std::vector<SpriteSheet> sheets;
    sheets.reserve(entries.size());
    for (const auto& e : entries) {
        const std::string shown = e.path.generic_string();
        // ':' separates sprite and animation in a frame reference.
        if (e.name.find(':') != std::string::npos)
            throw SpriteError(fmt::format("{}: sprite name '{}' cannot contain ':'", shown, e.name));
        // The parser leaves the sheet's name unset, so it is filled in here. A bad file throws,
        // which abandons the whole load.
        SpriteSheet sheet = parseSpriteFile(readFile(e.path), shown);
        sheet.name = e.name;
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

}  // namespace sf
