/*
 * Writes a preference map out as JSON text and reads such text back. Writing appends straight to
 * one string without building a JSON tree, so the layout and the number forms are fixed here.
 * Reading parses the whole text into an nlohmann::json tree first, then checks it from the top
 * level down to the single entries. Every value is an object whose one member is named for its
 * kind, so a new kind has to be added to both encodePrefs and decodeValue.
 */
#include "platform/storage/prefs_format.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace sf {

namespace {

using nlohmann::json;

constexpr int kVersion = 1;

// std::to_chars ignores the locale and writes no terminator, so the text ends at the returned
// pointer. The longest shortest-form double takes 24 characters, such as -2.2250738585072014e-308,
// which fits the 32.
template <class Number>
void appendNumber(std::string& out, Number n) {
    char buf[32];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

void appendFloat(std::string& out, float f) {
    if (std::isnan(f)) return void(out += "\"nan\"");
    if (std::isinf(f)) return void(out += f > 0 ? "\"inf\"" : "\"-inf\"");
    // The shortest text that reads back as the same double, which is the float exactly.
    const std::size_t from = out.size();
    appendNumber(out, static_cast<double>(f));
    // 3.0f comes out as "3" and gets ".0", so it still looks like a float to a person; decodeFloat
    // takes either form. The search starts at `from` because text already in `out` may hold dots.
    if (out.find_first_of(".e", from) == std::string::npos) out += ".0";
}

// Length of the well-formed UTF-8 sequence at s[i], or 0 when it is not one.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // the range allowed for the second byte
    if (b < 0x80) return 1;
    // C0 and C1 are left out: they could only encode values below 0x80, which take a single byte.
    if (b >= 0xC2 && b <= 0xDF) n = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;       // overlong
        else if (b == 0xED) hi = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;       // overlong
        else if (b == 0xF4) hi = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed. This has to come before the
    // reads below, which would otherwise run past the end.
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

// A JSON string; a byte that starts no well-formed UTF-8 sequence becomes U+FFFD.
void appendString(std::string& out, std::string_view s) {
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            const std::size_t n = utf8Length(s, i);
            if (n == 0) {
                out += "\xEF\xBF\xBD";
                // Only one byte is skipped, so good text right after it survives: E2 41 gives
                // U+FFFD and then "A". A cut-off E2 82 gives two U+FFFD, one for each byte.
                ++i;
            } else {
                out.append(s, i, n);
                i += n;
            }
            continue;
        }
        ++i;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (u < 0x20) {
                    constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[u >> 4];
                    out += kHex[u & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

std::optional<float> decodeFloat(const json& j) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (s == "inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    if (!j.is_number()) return std::nullopt;
    double d = j.get<double>();
    // Tested before the cast, because converting a double beyond float's range is undefined. 1e39
    // is refused, while 0.1 is in range and becomes the nearest float.
    if (std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

std::optional<int32_t> decodeInt(const json& j) {
    if (!j.is_number_integer()) return std::nullopt;
    // The parser keeps non-negative integers as unsigned and negative ones as signed, so each is
    // checked in its own type. Read as int64_t, 18446744073709551615 would turn into -1 and pass.
    // A literal such as 1.0 is a float to the parser and was refused above.
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
        return static_cast<int32_t>(u);
    }
    auto i = j.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(i);
}

std::optional<PrefValue> decodeValue(const json& entry) {
    // Exactly one member, so an entry giving both "int" and "float" is refused rather than one
    // being picked.
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    auto member = entry.begin();
    const std::string& kind = member.key();
    const json& v = member.value();
    if (kind == "int") {
        if (auto i = decodeInt(v)) return PrefValue{*i};
    } else if (kind == "float") {
        if (auto f = decodeFloat(v)) return PrefValue{*f};
    } else if (kind == "text" && v.is_string()) {
        return PrefValue{v.get<std::string>()};
    }
    return std::nullopt;
}

// Keys may hold '/' or '~'; JSON pointer escaping keeps the reported path unambiguous.
std::string pointerTo(const std::string& key) {
    // The key "a/b" is reported as /values/a~1b.
    return (json::json_pointer("/values") / key).to_string();
}

}  // namespace

void encodePrefs(const PrefMap& values, std::string& out) {
    out.clear();
    // The version first, so that a person opening the file reads it before the values.
    out += "{\n  \"version\": ";
    appendNumber(out, kVersion);
    out += ",\n  \"values\": {";
    bool first = true;
    // PrefMap is ordered by key, so equal maps give the same text.
    for (const auto& [key, value] : values) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        appendString(out, key);
        out += ": {\n      ";
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int32_t>) {
                    out += "\"int\": ";
                    appendNumber(out, v);
                } else if constexpr (std::is_same_v<T, float>) {
                    out += "\"float\": ";
                    appendFloat(out, v);
                } else {
                    out += "\"text\": ";
                    appendString(out, v);
                }
            },
            value);
        out += "\n    }";
    }
    // With no values the brace opened above closes on the same line, giving "values": {}.
    out += first ? "}\n}\n" : "\n  }\n}\n";
}

std::optional<PrefMap> decodePrefs(std::string_view text, std::string& error,
                                   std::vector<std::string>* badEntries) {
    // The last argument turns exceptions off; a syntax error comes back as a discarded value
    // instead.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "the top level is not an object";
        return std::nullopt;
    }
    auto version = doc.find("version");
    // Tested before the values, so a file of another version is refused as such and its entries
    // are never judged.
    if (version == doc.end() || *version != kVersion) {
        error = fmt::format("/version is not {}", kVersion);
        return std::nullopt;
    }
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) {
        error = "/values is not an object";
        return std::nullopt;
    }
    PrefMap out;
    for (const auto& [key, entry] : values->items()) {
        auto v = decodeValue(entry);
        if (!v) {
            error = fmt::format("{} is not one of {{\"int\": 32-bit integer}}, "
                                "{{\"float\": number}}, {{\"text\": string}}",
                                pointerTo(key));
            if (!badEntries) return std::nullopt;
            // The message moves into the list and `error` is cleared, so skipped entries alone
            // leave it empty on success.
            badEntries->push_back(std::move(error));
            error.clear();
            continue;
        }
        out.emplace(key, std::move(*v));
    }
    return out;
}

}  // namespace sf
