/*
 * Guards that change something outside themselves in the constructor and undo it in the
 * destructor, plus plain functions to write, read and list files. The log handler and the
 * environment are shared by the whole process, so the guards suit tests that run one after
 * another.
 */
#pragma once
// Small helpers shared by the content tests: a scratch folder, captured log lines, and an
// environment variable set for one test.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/content_log.h"

namespace sf::test {

class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // string then holds the real folder name.
        std::string tmpl = (std::filesystem::temp_directory_path() / "sf-content-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        // The error code overload reports a failed removal without throwing, which matters in a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view rel) const { return path_ / rel; }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& p, std::string_view text) {
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream is closed at the end of the statement, so the text can be read back as
    // soon as the function returns.
    std::ofstream(p, std::ios::binary) << text;
}

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> filesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so sorting makes exact comparisons possible.
    std::sort(names.begin(), names.end());
    return names;
}

class LogCapture {
public:
    // The handler holds a pointer to this object, which is why copying is disabled.
    LogCapture() { setContentLog([this](std::string_view l) { lines.emplace_back(l); }); }
    // Installs an empty handler and not the previous one, so captures must not be nested.
    ~LogCapture() { setContentLog({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines;
};

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied, because the pointer from getenv may not survive the setenv
        // below.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace sf::test
