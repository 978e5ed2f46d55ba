#include "platform/storage/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace sf {

namespace {

std::string lastError(std::string_view what, std::string_view name) {
    return fmt::format("{} {}: {}", what, name, std::strerror(errno));
}

// A file name put together on the stack, so that a save takes no heap room for its names; and a
// plain local, since a save may come while the process exits, after a thread's own buffers are
// gone. A name longer than the system takes (which it then refuses) is kept on the heap.
class NameBuffer {
public:
    NameBuffer() = default;
    NameBuffer(const NameBuffer&) = delete;
    NameBuffer& operator=(const NameBuffer&) = delete;

    NameBuffer& operator+=(std::string_view s) {
        if (!onHeap_ && size_ + s.size() < sizeof small_) {
            s.copy(small_ + size_, s.size());
            size_ += s.size();
            small_[size_] = '\0';
            return *this;
        }
        if (!onHeap_) big_.assign(small_, size_);
        onHeap_ = true;
        big_ += s;
        return *this;
    }
    char* data() { return onHeap_ ? big_.data() : small_; }
    const char* c_str() const { return onHeap_ ? big_.c_str() : small_; }
    std::string_view view() const { return onHeap_ ? std::string_view(big_) : std::string_view(small_, size_); }

private:
    char small_[PATH_MAX + 16] = {};
    std::size_t size_ = 0;
    bool onHeap_ = false;
    std::string big_;
};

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

bool syncFolder(const NameBuffer& dir, std::string& error) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = lastError("cannot open folder", dir.view());
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    if (!ok) error = lastError("cannot sync folder", dir.view());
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
    // The folder and the temporary's name, cut from the path's text.
    NameBuffer dir, temp;
    const std::string_view whole = file.native();
    const std::size_t slash = whole.rfind('/');
    if (slash == std::string_view::npos) dir += ".";
    else dir += whole.substr(0, slash == 0 ? 1 : slash);
    // Hidden and unique, so a temporary left by a crash never looks like the real file.
    const std::size_t name = slash == std::string_view::npos ? 0 : slash + 1;
    temp += whole.substr(0, name);
    temp += ".";
    temp += whole.substr(name);
    temp += ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = lastError("cannot create a temporary file in", dir.view());
        return false;
    }
    auto abandon = [&](std::string why) {
        error = std::move(why);
        ::unlink(temp.c_str());
        return false;
    };
    if (!writeAll(fd, data)) {
        std::string why = lastError("cannot write", temp.view());
        ::close(fd);
        return abandon(why);
    }
    if (::fsync(fd) != 0) {
        std::string why = lastError("cannot sync", temp.view());
        ::close(fd);
        return abandon(why);
    }
    if (::close(fd) != 0) return abandon(lastError("cannot close", temp.view()));
    if (hooks.beforeRename && !hooks.beforeRename(std::filesystem::path(temp.view())))
        return abandon(fmt::format("write of {} abandoned before the rename", file.string()));
    if (::rename(temp.c_str(), file.c_str()) != 0)
        return abandon(fmt::format("cannot rename {} to {}: {}", temp.view(), file.string(),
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
    NameBuffer mark;
    const std::string_view whole = file.native();
    const std::size_t slash = whole.rfind('/');
    const std::size_t name = slash == std::string_view::npos ? 0 : slash + 1;
    mark += whole.substr(0, name);
    mark += ".";
    mark += whole.substr(name);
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
