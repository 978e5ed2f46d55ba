#include "platform/storage/prefs.h"

#include <algorithm>
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/storage/atomic_file.h"
#include "platform/storage/content_log.h"
#include "platform/storage/prefs_format.h"

namespace sf {

namespace {

// Far beyond any real store; a larger file is damaged, and reading it whole could exhaust memory.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;
constexpr std::size_t kSaveRoom = 4096;  // several times a store in play

template <class T>
const T* find(const PrefMap& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

nlohmann::json toJson(const PrefValue& v) {
    return std::visit([](const auto& x) { return nlohmann::json(x); }, v);
}

// Where a damaged file goes: the first free of prefs.json.bad, .bad.1 ... .bad.4, so an earlier
// one, which may hold the real progress, is never replaced; when all are taken, the latest is.
std::filesystem::path asideName(const std::filesystem::path& file) {
    constexpr int kKept = 5;
    std::filesystem::path name;
    for (int i = 0; i < kKept; ++i) {
        name = file;
        name += i == 0 ? std::string(".bad") : fmt::format(".bad.{}", i);
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(name, ec))) break;
    }
    return name;
}

}  // namespace

Prefs::Prefs(std::filesystem::path file, WriteStep write)
    : file_(std::move(file)), write_(std::move(write)) {
    if (!write_) {
        write_ = [](const std::filesystem::path& f, std::string_view data, std::string& error) {
            return writeFileAtomic(f, data, error);
        };
    }
    load();
}

void Prefs::load() {
    removeInterruptedWrite(file_);
    std::string error;
    auto text = readKeptFile(file_, kMaxFileBytes, "a preference file", error);
    // Room for the file to double, so that a save on a level change seldom needs more.
    encoded_.reserve(std::max(kSaveRoom, 2 * (text ? text->size() : 0)));
    if (!text) return;  // first run
    if (error.empty()) {
        std::vector<std::string> badEntries;
        if (auto values = decodePrefs(*text, error, &badEntries)) {
            values_ = std::move(*values);
            if (!badEntries.empty()) salvage(badEntries);
            return;
        }
    }
    std::filesystem::path bad = asideName(file_);
    std::error_code ec;
    std::filesystem::remove_all(bad, ec);  // only when every name is taken: the latest goes
    std::filesystem::rename(file_, bad, ec);
    if (ec) {
        contentLog(fmt::format("prefs: {} is unreadable ({}) and could not be set aside as {} ({}); "
                               "starting with empty preferences",
                               file_.string(), error, bad.string(), ec.message()));
    } else {
        contentLog(fmt::format("prefs: {} is unreadable ({}); kept as {}, starting with empty "
                               "preferences",
                               file_.string(), error, bad.string()));
    }
}

// The entries that read are kept and written back at the next flush; the original is copied
// aside first, bad entries and all.
void Prefs::salvage(const std::vector<std::string>& badEntries) {
    for (const std::string& why : badEntries) contentLog(fmt::format("prefs: {}: {}; entry left out", file_.string(), why));
    std::filesystem::path bad = asideName(file_);
    std::error_code ec;
    std::filesystem::copy_file(file_, bad, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        contentLog(fmt::format("prefs: could not keep a copy of {} as {} ({}); using its other {} entries",
                               file_.string(), bad.string(), ec.message(), values_.size()));
    } else {
        contentLog(fmt::format("prefs: {} is kept as {}; using its other {} entries", file_.string(), bad.string(),
                               values_.size()));
    }
    dirty_ = true;
}

bool Prefs::has(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t Prefs::getInt(std::string_view key, int32_t def) const {
    const auto* v = find<int32_t>(values_, key);
    return v ? *v : def;
}

float Prefs::getFloat(std::string_view key, float def) const {
    const auto* v = find<float>(values_, key);
    return v ? *v : def;
}

std::string Prefs::getString(std::string_view key, std::string_view def) const {
    const auto* v = find<std::string>(values_, key);
    return v ? *v : std::string(def);
}

void Prefs::setInt(std::string_view key, int32_t value) { set(key, value); }
void Prefs::setFloat(std::string_view key, float value) { set(key, value); }
void Prefs::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

void Prefs::set(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), PrefValue{}).first;
    it->second = std::move(value);
    dirty_ = true;
    notify("set", key, toJson(it->second));
}

void Prefs::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
    notify("delete", key, nullptr);
}

void Prefs::removeAll() {
    if (!values_.empty()) {
        values_.clear();
        dirty_ = true;
    }
    notify("deleteAll", "", nullptr);
}

bool Prefs::flush() {
    if (dirty_) {
        std::string error;
        encodePrefs(values_, encoded_);
        if (write_(file_, encoded_, error)) {
            dirty_ = false;
        } else {
            contentLog(fmt::format("prefs: could not save {}: {}", file_.string(), error));
        }
    }
    notify("flush", "", !dirty_);
    return !dirty_;
}

void Prefs::notify(std::string_view op, std::string_view key, const nlohmann::json& value) const {
    if (observer_) observer_(op, key, value);
}

}  // namespace sf
