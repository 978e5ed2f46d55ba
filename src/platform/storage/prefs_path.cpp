/*
 * Works out the per-user preference path from the environment and makes its folder on disk. The
 * names are checked and the base folder chosen before anything is created, so a failure in either
 * leaves the disk untouched. The file itself is not created here.
 */
#include "platform/storage/prefs_path.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <stdexcept>

namespace sf {

namespace {

// The names become single path components: a slash or ".." would lead to another folder, and a NUL
// would cut short the C string given to mkdir.
bool plainName(std::string_view s) {
    return !s.empty() && s != "." && s != ".." && s.find('/') == std::string_view::npos &&
           s.find('\0') == std::string_view::npos;
}

// Parents are made as needed, each private to the user as a fresh data folder should be.
void makeFolders(const std::filesystem::path& dir) {
    std::filesystem::path sofar;
    for (const auto& part : dir) {
        sofar /= part;
        // EEXIST is normal for parents already there, but a plain file in the way reports it too,
        // hence the folder check after the loop.
        if (::mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST)
            throw std::runtime_error(
                fmt::format("cannot create the folder {}: {}", sofar.string(), std::strerror(errno)));
    }
    if (!std::filesystem::is_directory(dir))
        throw std::runtime_error(fmt::format("{} is not a folder", dir.string()));
}

}  // namespace

std::filesystem::path defaultPrefsPath(std::string_view org, std::string_view app) {
    if (!plainName(app) || (!org.empty() && !plainName(org)))
        throw std::runtime_error(fmt::format(
            "preference folder names must be plain folder names, not '{}' and '{}'", org, app));
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        throw std::runtime_error("neither XDG_DATA_HOME nor HOME is set: no folder for preferences");
    }
    std::filesystem::path dir = org.empty() ? base / app : base / org / app;
    makeFolders(dir);
    return dir / "prefs.json";
}

}  // namespace sf
