/*
 * Reads the ad settings from JSON over built-in defaults and checks their ranges before returning
 * them.
 */
#include "platform/ads/ad_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/registry.h"

namespace sf {

std::string AdSettings::unit(const std::string& name) const {
    auto it = units.find(name);
    return it == units.end() ? std::string() : it->second;
}

AdSettings loadAdSettings(const std::filesystem::path& file) {
    AdSettings s;
    std::error_code ec;
    // With an error code this test doesn't throw, so a missing file or a directory simply gives
    // the defaults.
    if (!std::filesystem::is_regular_file(file, ec)) return s;
    try {
        std::ifstream in(file);
        const nlohmann::json j = nlohmann::json::parse(in);
        // Each key falls back to the value already in s. A key of the wrong type throws a json
        // exception, which becomes a ContentError below.
        s.units = j.value("units", s.units);
        s.testDevices = j.value("testDevices", s.testDevices);
        s.keyword = j.value("keyword", s.keyword);
        if (j.contains("local")) {
            const auto& l = j.at("local");
            s.loadDelay = l.value("loadDelay", s.loadDelay);
            s.failureRate = l.value("failureRate", s.failureRate);
            s.countdown = l.value("countdown", s.countdown);
            s.seed = l.value("seed", s.seed);
        }
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(file.string() + ": " + e.what());
    }
    // A failureRate of 1.2, for example, is refused here and not clamped.
    if (s.loadDelay < 0 || s.failureRate < 0 || s.failureRate > 1 || s.countdown < 0)
        throw ContentError(file.string() + ": loadDelay and countdown must be >= 0, failureRate in 0..1");
    return s;
}

}  // namespace sf
