// Any text as a preference file: what decodes must encode and decode to the same store, bit for
// bit, and salvaging never keeps an entry the strict reading would refuse.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/storage/prefs_format.h"

namespace {

bool same(const sf::PrefMap& a, const sf::PrefMap& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [key, v] : a) {
        auto it = b.find(key);
        if (it == b.end() || it->second.index() != v.index()) return false;
        if (const float* f = std::get_if<float>(&v)) {
            if (std::memcmp(f, &std::get<float>(it->second), sizeof(float)) != 0) return false;
        } else if (v != it->second) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::vector<std::string> bad;
    auto salvaged = sf::decodePrefs(text, error, &bad);
    auto strict = sf::decodePrefs(text, error);
    if (strict && (!salvaged || !bad.empty() || !same(*strict, *salvaged))) std::abort();
    if (!salvaged) return 0;
    // Keys that are not valid UTF-8 are written with U+FFFD, so only a valid store must round-trip.
    std::string once, twice;
    sf::encodePrefs(*salvaged, once);
    auto back = sf::decodePrefs(once, error);
    if (!back) std::abort();
    sf::encodePrefs(*back, twice);
    if (twice != once) std::abort();
    return 0;
}
