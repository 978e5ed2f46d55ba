#include "platform/storage/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace sf {

namespace {

std::string lastError(std::string_view what, const std::filesystem::path& p) {
    return fmt::format("{} {}: {}", what, p.string(), std::strerror(errno));
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool syncFolder(const std::string& dir, std::string& error) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = lastError("cannot open folder", dir);
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    if (!ok) error = lastError("cannot sync folder", dir);
    ::close(fd);
    return ok;
}

}  // namespace

namespace {

std::string temporaryPrefix(const std::filesystem::path& file) { return "." + file.filename().string() + "."; }

// Seven letters: never taken for a temporary, whose suffix has six.
std::filesystem::path writingMark(const std::filesystem::path& file) {
    return file.parent_path() / (temporaryPrefix(file) + "writing");
}

// mkostemp fills its six X's from letters and digits.
bool isTemporaryOf(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

}  // namespace

int removeStaleTemporaries(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    const std::string prefix = temporaryPrefix(file);
    // Raw names, tested before anything else: the folder may be a shared one holding thousands of
    // files, and only names that look like ours are worth a path.
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    int removed = 0;
    std::string name;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] != '.') continue;
        name = e->d_name;
        if (!isTemporaryOf(name, prefix)) continue;
        std::error_code ec;
        const std::filesystem::path p = dir / name;
        if (std::filesystem::is_regular_file(p, ec) && std::filesystem::remove(p, ec)) ++removed;
    }
    ::closedir(d);
    return removed;
}

int removeInterruptedWrite(const std::filesystem::path& file) {
    const std::filesystem::path mark = writingMark(file);
    std::error_code ec;
    if (!std::filesystem::exists(mark, ec)) return 0;
    const int removed = removeStaleTemporaries(file);
    std::filesystem::remove(mark, ec);
    return removed;
}

namespace {

bool writeThroughTemporary(const std::filesystem::path& file, std::string_view data, std::string& error,
                           const AtomicWriteHooks& hooks) {
    // The folder and the temporary's name, cut from the path's text. Plain locals: a save may
    // come while the process exits, after a thread's own buffers are gone.
    std::string dir, temp;
    const std::string& whole = file.native();
    const std::size_t slash = whole.rfind('/');
    if (slash == std::string::npos) dir = ".";
    else dir.assign(whole, 0, slash == 0 ? 1 : slash);
    // Hidden and unique, so a temporary left by a crash never looks like the real file.
    temp.assign(whole, 0, slash == std::string::npos ? 0 : slash + 1);
    temp += '.';
    temp.append(whole, slash == std::string::npos ? 0 : slash + 1);
    temp += ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = lastError("cannot create a temporary file in", dir);
        return false;
    }
    auto abandon = [&](std::string why) {
        error = std::move(why);
        ::unlink(temp.c_str());
        return false;
    };
    if (!writeAll(fd, data)) {
        std::string why = lastError("cannot write", temp);
        ::close(fd);
        return abandon(why);
    }
    if (::fsync(fd) != 0) {
        std::string why = lastError("cannot sync", temp);
        ::close(fd);
        return abandon(why);
    }
    if (::close(fd) != 0) return abandon(lastError("cannot close", temp));
    if (hooks.beforeRename && !hooks.beforeRename(temp))
        return abandon(fmt::format("write of {} abandoned before the rename", file.string()));
    if (::rename(temp.c_str(), file.c_str()) != 0)
        return abandon(fmt::format("cannot rename {} to {}: {}", temp, file.string(),
                                   std::strerror(errno)));
    return syncFolder(dir, error);
}

}  // namespace

bool writeFileAtomic(const std::filesystem::path& file, std::string_view data, std::string& error,
                     const AtomicWriteHooks& hooks) {
    // Made before the temporary and removed after the rename or the clean-up, so that it is there
    // whenever a temporary may be. Without it the write goes on: a folder that refuses the mark
    // refuses the temporary too, and says why.
    // Spelt as writingMark() spells it.
    std::string mark;
    const std::string& whole = file.native();
    const std::size_t slash = whole.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    mark.assign(whole, 0, name);
    mark += '.';
    mark.append(whole, name);
    mark += ".writing";
    const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    const bool ok = writeThroughTemporary(file, data, error, hooks);
    if (fd >= 0) ::unlink(mark.c_str());
    return ok;
}

std::optional<std::string> readKeptFile(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                        std::string_view kind, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        if (!ec) return std::nullopt;
        error = ec.message();
        return std::string{};
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = ec.message();
        return std::string{};
    }
    if (size > maxBytes) {
        error = fmt::format("{} bytes is more than {} can hold", size, kind);
        return std::string{};
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // An empty file leaves nothing for rdbuf to copy and fails the stream; the parser judges it.
    if (!in || (size > 0 && !(text << in.rdbuf()))) error = "cannot read the file";
    return text.str();
}

}  // namespace sf
