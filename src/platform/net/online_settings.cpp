/*
 * Reads the settings file over a set of defaults, replacing one field for each key present. Every
 * check ends in fail(), which throws, so a caller gets fully checked settings or an exception,
 * never a half-read mixture.
 */
#include "platform/net/online_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/application.h"
#include "platform/core/registry.h"

namespace sf {

namespace {

// Used in messages only; the path opened is built from contentRoot.
constexpr const char* kFile = "content/settings/online.json";

[[noreturn]] void fail(const std::string& what) { throw ContentError(std::string(kFile) + ": " + what); }

std::string address(const nlohmann::json& v, const char* key) {
    if (!v.is_string()) fail(std::string(key) + ": expected a string");
    std::string s = v.get<std::string>();
    // Empty text skips the address check because it is the way to turn a service off.
    if (!s.empty() && !app::isWebAddress(s)) fail(std::string(key) + ": not an http or https address");
    return s;
}

template <class T>
T number(const nlohmann::json& v, const char* key, T lo, T hi) {
    if (!v.is_number_integer() && !v.is_number_unsigned()) fail(std::string(key) + ": expected a whole number");
    const auto n = v.get<long long>();
    // Compared as long long before narrowing to T, so -1 for a size_t is refused instead of
    // wrapping to a huge value.
    if (n < (long long)lo || n > (long long)hi)
        fail(std::string(key) + ": " + std::to_string(n) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return T(n);
}

}  // namespace

OnlineSettings loadOnlineSettings(const std::filesystem::path& contentRoot) {
    OnlineSettings s;
    const std::filesystem::path file = contentRoot / "settings" / "online.json";
    std::error_code ec;
    // The error code overload does not throw, so a path that cannot be examined also yields the
    // defaults.
    if (!std::filesystem::exists(file, ec)) return s;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Catches a file that could not be opened. An empty one passes here and is refused below as
    // invalid JSON.
    if (!in) fail("cannot be read");
    // The false turns parse exceptions off; a syntax error comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded()) fail("not valid JSON");
    if (!j.is_object()) fail("expected an object");
    for (auto& [key, v] : j.items()) {
        if (key == "versionUrl") s.versionUrl = address(v, "versionUrl");
        else if (key == "leaderboardUrl") s.leaderboardUrl = address(v, "leaderboardUrl");
        else if (key == "connectTimeoutMs") s.limits.connectTimeoutMs = number<long>(v, "connectTimeoutMs", 100, 60000);
        else if (key == "totalTimeoutMs") s.limits.totalTimeoutMs = number<long>(v, "totalTimeoutMs", 100, 120000);
        else if (key == "maxBodyBytes") s.limits.maxBodyBytes = number<size_t>(v, "maxBodyBytes", 1, 16 << 20);
        else if (key == "maxRedirects") s.limits.maxRedirects = number<long>(v, "maxRedirects", 0, 10);
        else fail(key + ": unknown key");
    }
    return s;
}

}  // namespace sf
