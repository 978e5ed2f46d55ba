#pragma once
// The preference store: int, float and text values by case-sensitive key. Writes stay in memory
// until flush(), which replaces the file atomically. Not thread-safe: the game thread owns it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>
#include <string_view>

#include "platform/storage/prefs_value.h"

namespace sf {

class Prefs {
public:
    // Replaces `file` with `data` durably; false with `error` set when it fails.
    using WriteStep = std::function<bool(const std::filesystem::path& file, std::string_view data,
                                         std::string& error)>;
    // op is "set", "delete", "deleteAll" or "flush". value: the stored value for "set", null for
    // the deletes, and for "flush" whether the store is now on disk. "deleteAll" has an empty key.
    using Observer = std::function<void(std::string_view op, std::string_view key,
                                        const nlohmann::json& value)>;

    // Removes temporaries a killed write left, then loads `file` when it exists. A file that
    // cannot be read or parsed is moved to "<file>.bad" (or .bad.1 ... .bad.4 beside earlier ones)
    // and the store starts empty; one log line says so. Entries that do not read are left out,
    // each with a log line, the others kept, and the original copied aside the same way.
    // `write` defaults to writeFileAtomic.
    explicit Prefs(std::filesystem::path file, WriteStep write = {});

    const std::filesystem::path& file() const { return file_; }
    const PrefMap& values() const { return values_; }

    bool has(std::string_view key) const;
    // The default is returned for an absent key and for a key holding another kind of value.
    int32_t getInt(std::string_view key, int32_t def = 0) const;
    float getFloat(std::string_view key, float def = 0) const;
    std::string getString(std::string_view key, std::string_view def = {}) const;

    void setInt(std::string_view key, int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    // A flag is a text entry holding its own key; only its presence means anything.
    void setFlag(std::string_view key) { setString(key, key); }
    void clearFlag(std::string_view key) { remove(key); }
    void remove(std::string_view key);
    void removeAll();

    // Writes the store if anything changed since the last write. On failure the old file stays,
    // the values stay in memory for the next flush, and one log line gives the reason.
    bool flush();

    // Called after every set, delete, delete-all and flush, for the app's trace.
    void onChange(Observer observer) { observer_ = std::move(observer); }

private:
    void load();
    void salvage(const std::vector<std::string>& badEntries);
    void set(std::string_view key, PrefValue value);
    void notify(std::string_view op, std::string_view key, const nlohmann::json& value) const;

    std::filesystem::path file_;
    WriteStep write_;
    Observer observer_;
    PrefMap values_;
    std::string encoded_;  // kept between flushes, so a level's save reuses the last one's room
    bool dirty_ = false;
};

}  // namespace sf
