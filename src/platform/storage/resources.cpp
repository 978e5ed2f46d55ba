/*
 * Finds text resources below the root folder and reads them whole. Both lookups first clean the
 * address with normalize and turn file names into resource names with resourceName, so they agree
 * on what a resource is called. Two files that stand for one name are an error in both, never a
 * silent choice. Nothing is cached: each call goes to the disk again.
 */
#include "platform/storage/resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace sf {

namespace {

// Far beyond any path or text the game ships; a bigger file is a mistake, not a resource.
constexpr std::uintmax_t kMaxResourceBytes = 16u << 20;

// The address as clean '/'-joined parts, refusing anything that could reach outside the root.
std::string normalize(std::string_view address) {
    if (address.find('\0') != std::string_view::npos)
        throw ResourceError(fmt::format("resource address '{}' holds a NUL character",
                                        std::string_view(address.data(), address.find('\0'))));
    if (!address.empty() && address.front() == '/')
        throw ResourceError(fmt::format("resource address '{}' is absolute; addresses are relative "
                                        "to the resource folder", address));
    std::string out;
    size_t pos = 0;
    // Empty parts and "." are dropped, so "a//b/./c/" becomes "a/b/c", and "" or "." becomes the
    // empty string, the root itself. The last part ends at the address's size, which puts `pos`
    // one past it and stops the loop.
    while (pos <= address.size()) {
        size_t end = std::min(address.find('/', pos), address.size());
        std::string_view part = address.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..")
            throw ResourceError(fmt::format("resource address '{}' uses '..'; resources cannot "
                                            "reach outside the resource folder", address));
        if (!out.empty()) out += '/';
        out += part;
    }
    return out;
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The resource a file name stands for, or nothing when it is not one.
std::optional<std::string> resourceName(const std::string& file) {
    if (file.empty() || file.front() == '.') return std::nullopt;
    // At most one extension is dropped: "a.txt.xml" is the resource "a.txt", and "notes.md" keeps
    // its full name.
    for (std::string_view ext : {".xml", ".txt"})
        if (endsWith(file, ext) && file.size() > ext.size())
            return file.substr(0, file.size() - ext.size());
    return file;
}

std::string readText(const std::filesystem::path& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) throw ResourceError(fmt::format("cannot read {}: {}", file.string(), ec.message()));
    // The size is tested before any of the text is loaded, so an oversized file costs no memory.
    if (size > kMaxResourceBytes)
        throw ResourceError(fmt::format("{} is {} bytes, more than a text resource may hold ({})",
                                        file.string(), size, kMaxResourceBytes));
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // Streaming from an empty file inserts nothing and sets the failure bit, so a file of size 0
    // skips the read and gives empty text.
    if (!in || (size > 0 && !(text << in.rdbuf())))
        throw ResourceError(fmt::format("cannot read {}", file.string()));
    return text.str();
}

std::string join(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

[[noreturn]] void duplicate(const std::filesystem::path& a, const std::filesystem::path& b) {
    throw ResourceError(fmt::format("{} and {} are the same resource; keep one of them",
                                    a.string(), b.string()));
}

}  // namespace

std::vector<TextResource> Resources::loadFolder(std::string_view folder) const {
    const std::string clean = normalize(folder);
    const std::filesystem::path dir = root_ / clean;
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) return {};
    if (!std::filesystem::is_directory(dir, ec))
        throw ResourceError(fmt::format("resource folder {} is not a folder", dir.string()));

    struct Found {
        std::string name;
        std::filesystem::path file;
    };
    std::vector<Found> found;
    std::filesystem::directory_iterator it(dir, ec), end;
    if (ec) throw ResourceError(fmt::format("cannot list {}: {}", dir.string(), ec.message()));
    // On an error the iterator becomes the end iterator, so the loop just stops; the test of `ec`
    // after it tells a failed listing from a finished one. Entries use their own error code so as
    // not to disturb that.
    for (; it != end; it.increment(ec)) {
        std::error_code entryEc;  // a dangling link is simply not a resource
        if (!it->is_regular_file(entryEc)) continue;
        if (auto name = resourceName(it->path().filename().string()))
            found.push_back({std::move(*name), it->path()});
    }
    if (ec) throw ResourceError(fmt::format("cannot list {}: {}", dir.string(), ec.message()));

    // Sorting gives the promised order and also puts equal names side by side, so comparing each
    // with the one before finds every duplicate.
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.name < b.name; });
    std::vector<TextResource> out;
    out.reserve(found.size());
    for (size_t i = 0; i < found.size(); ++i) {
        if (i > 0 && found[i].name == found[i - 1].name) duplicate(found[i - 1].file, found[i].file);
        // The name is the full address: "dive1.xml" in folder "A/" is returned as "A/dive1", which
        // load accepts as it stands.
        out.push_back({join(clean, found[i].name), readText(found[i].file)});
    }
    return out;
}

std::optional<std::string> Resources::load(std::string_view name) const {
    const std::string clean = normalize(name);
    if (clean.empty()) return std::nullopt;
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the leaf is the whole address.
    const std::string leaf = clean.substr(clean.rfind('/') + 1);
    std::optional<std::filesystem::path> match;
    // All three forms are tried even after a match, so that "a.xml" beside "a.txt" is reported
    // here just as loadFolder reports it.
    for (std::string_view ext : {".xml", ".txt", ""}) {
        std::filesystem::path file = root_ / (clean + std::string(ext));
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        // "a.xml" asked for as "a.xml" is resource "a", not "a.xml".
        if (resourceName(file.filename().string()) != leaf) continue;
        if (match) duplicate(*match, file);
        match = file;
    }
    if (!match) return std::nullopt;
    return readText(*match);
}

}  // namespace sf
