/*
 * Reads a sound description from disk and takes its objects apart field by field, turning problems
 * into exceptions that say where they are. parseJsonFile checks size, syntax and nesting and
 * returns the tree; a JsonFields then wraps one object of it. Its typed getters go through find,
 * which records the key as read, then check what they got or return the fallback. rejectUnknown
 * compares the object with that record, so it has to be called last, after the optional fields
 * have been asked for too.
 */
#include "platform/audio/json_fields.h"

#include "platform/storage/json_limits.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sf::audio_detail {
namespace {

constexpr std::uintmax_t kMaxJsonBytes = 1u << 20;  // the song is ~10 kB; refuse junk early
constexpr size_t kMaxJsonDepth = 16;                // sound descriptions are a few levels deep

// A JSON pointer separates its levels with '/', so a key holding one must be escaped, and so must
// '~', the escape sign itself. A single pass over the input keeps the output from being escaped
// twice: "a/b~" becomes "a~1b~0".
std::string escapePointerToken(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

}  // namespace

std::string brief(const nlohmann::json& v) {
    // Only scalars are printed: dumping a list or object recurses through all of it.
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    std::string text = v.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

void fail(const std::string& file, const std::string& pointer, std::string_view msg) {
    if (pointer.empty()) throw std::runtime_error(fmt::format("{}: {}", file, msg));
    throw std::runtime_error(fmt::format("{}: {}: {}", file, pointer, msg));
}

nlohmann::json parseJsonFile(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw std::runtime_error(fmt::format("{}: cannot open file", file));
    // Checked before reading, so an oversized file is not pulled into memory. If the size can't be
    // found, file_size returns the largest uintmax_t, which is refused here too.
    if (std::filesystem::file_size(file, ec) > kMaxJsonBytes)
        throw std::runtime_error(fmt::format("{}: file is too large for a sound description", file));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("{}: cannot open file", file));
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(fmt::format("{}: invalid JSON: {}", file, e.what()));
    }
    if (auto deep = tooDeep(root, kMaxJsonDepth))
        fail(file, shortPointer(*deep), fmt::format("nested more than {} levels deep", kMaxJsonDepth));
    return root;
}

// Keeps a reference to the value, not a copy, so the JSON tree must outlive this object.
JsonFields::JsonFields(const nlohmann::json& value, std::string file, std::string pointer)
    : obj_(value), file_(std::move(file)), pointer_(std::move(pointer)) {
    if (!obj_.is_object()) audio_detail::fail(file_, pointer_, "expected an object");
}

std::string JsonFields::pointer(std::string_view key) const {
    return pointer_ + "/" + escapePointerToken(key);
}

void JsonFields::fail(std::string_view key, std::string_view msg) const {
    audio_detail::fail(file_, pointer(key), msg);
}

const nlohmann::json* JsonFields::find(std::string_view key) {
    // Recorded even when the field is absent, which does no harm, as rejectUnknown walks only the
    // keys the object has. has() does not come through here, so a field merely tested with it
    // still counts as unknown.
    read_.emplace(key);
    const auto it = obj_.find(key);
    return it == obj_.end() ? nullptr : &*it;
}

float numberAt(const nlohmann::json& v, const std::string& file, const std::string& pointer,
               float min, float max) {
    if (!v.is_number()) fail(file, pointer, fmt::format("expected a number, got {}", brief(v)));
    const double d = v.get<double>();
    // Written as a negated test so that NaN, which fails both comparisons, would be refused as
    // well.
    if (!(d >= min && d <= max))
        fail(file, pointer, fmt::format("{} is out of range {}..{}", brief(v), min, max));
    return float(d);
}

float JsonFields::number(std::string_view key, float fallback, float min, float max) {
    const nlohmann::json* v = find(key);
    // The fallback is returned without the range check, so a caller may pass one that lies outside
    // min..max.
    return v ? numberAt(*v, file_, pointer(key), min, max) : fallback;
}

std::int64_t JsonFields::integer(std::string_view key, std::int64_t fallback, std::int64_t min,
                                 std::int64_t max) {
    const nlohmann::json* v = find(key);
    if (!v) return fallback;
    // A literal such as 3.0 is stored as a floating-point number and is refused here.
    if (!v->is_number_integer()) fail(key, fmt::format("expected a whole number, got {}", brief(*v)));
    // Large positive literals are stored unsigned; anything above max is out of range anyway.
    const bool tooBig = v->is_number_unsigned() && v->get<std::uint64_t>() > std::uint64_t(max);
    // tooBig is tested first: read as signed, a value above the int64 range could turn negative
    // and be judged by the wrong number.
    if (tooBig || v->get<std::int64_t>() < min || v->get<std::int64_t>() > max)
        fail(key, fmt::format("{} is out of range {}..{}", brief(*v), min, max));
    return v->get<std::int64_t>();
}

bool JsonFields::boolean(std::string_view key, bool fallback) {
    const nlohmann::json* v = find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) fail(key, fmt::format("expected true or false, got {}", brief(*v)));
    return v->get<bool>();
}

std::string JsonFields::string(std::string_view key, std::string_view fallback) {
    const nlohmann::json* v = find(key);
    if (!v) return std::string(fallback);
    if (!v->is_string()) fail(key, fmt::format("expected a string, got {}", brief(*v)));
    return v->get<std::string>();
}

const nlohmann::json* JsonFields::object(std::string_view key) {
    const nlohmann::json* v = find(key);
    if (v && !v->is_object()) fail(key, fmt::format("expected an object, got {}", brief(*v)));
    return v;
}

const nlohmann::json* JsonFields::array(std::string_view key) {
    const nlohmann::json* v = find(key);
    if (v && !v->is_array()) fail(key, fmt::format("expected an array, got {}", brief(*v)));
    return v;
}

void JsonFields::rejectUnknown() const {
    for (const auto& [key, value] : obj_.items())
        if (!read_.contains(key)) fail(key, "unknown field");
}

}  // namespace sf::audio_detail
