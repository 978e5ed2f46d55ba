#include "platform/storage/prefs_format.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace sf {

namespace {

using nlohmann::json;

constexpr int kVersion = 1;

json encodeFloat(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return static_cast<double>(f);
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
    if (std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

std::optional<int32_t> decodeInt(const json& j) {
    if (!j.is_number_integer()) return std::nullopt;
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
    return (json::json_pointer("/values") / key).to_string();
}

}  // namespace

std::string encodePrefs(const PrefMap& values) {
    json out = json::object();
    for (const auto& [key, value] : values) {
        json& slot = out[key];
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int32_t>) slot = {{"int", v}};
                else if constexpr (std::is_same_v<T, float>) slot = {{"float", encodeFloat(v)}};
                else slot = {{"text", v}};
            },
            value);
    }
    // Ordered, so that a person opening the file reads the version first.
    nlohmann::ordered_json doc;
    doc["version"] = kVersion;
    doc["values"] = std::move(out);
    return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::optional<PrefMap> decodePrefs(std::string_view text, std::string& error,
                                   std::vector<std::string>* badEntries) {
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
            badEntries->push_back(std::move(error));
            error.clear();
            continue;
        }
        out.emplace(key, std::move(*v));
    }
    return out;
}

}  // namespace sf
