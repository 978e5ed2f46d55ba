#pragma once
// Reads the fields of one JSON object of a sound file with range and type checks; every error
// names the file and the JSON pointer of the field. Fields never read count as unknown.
#include <nlohmann/json.hpp>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace sf::audio_detail {

// A JSON value shortened for an error message.
std::string brief(const nlohmann::json& value);

// Throws "file: pointer: msg" (just "file: msg" at the root).
[[noreturn]] void fail(const std::string& file, const std::string& pointer, std::string_view msg);

// Parses a whole file as JSON; a syntax error names the file.
nlohmann::json parseJsonFile(const std::string& file);

class JsonFields {
public:
    JsonFields(const nlohmann::json& value, std::string file, std::string pointer);

    float number(std::string_view key, float fallback, float min, float max);
    std::int64_t integer(std::string_view key, std::int64_t fallback, std::int64_t min,
                         std::int64_t max);
    bool boolean(std::string_view key, bool fallback);
    std::string string(std::string_view key, std::string_view fallback);
    // Returns nullptr when absent; throws when present with another type.
    const nlohmann::json* object(std::string_view key);
    const nlohmann::json* array(std::string_view key);
    bool has(std::string_view key) const { return obj_.contains(key); }

    std::string pointer(std::string_view key) const;
    const std::string& file() const { return file_; }
    [[noreturn]] void fail(std::string_view key, std::string_view msg) const;

    // Throws for the first field that none of the getters asked for.
    void rejectUnknown() const;

private:
    const nlohmann::json* find(std::string_view key);

    const nlohmann::json& obj_;
    std::string file_;
    std::string pointer_;
    std::set<std::string, std::less<>> read_;
};

// Range-checked number read from a bare JSON value (array elements).
float numberAt(const nlohmann::json& value, const std::string& file, const std::string& pointer,
               float min, float max);

}  // namespace sf::audio_detail
