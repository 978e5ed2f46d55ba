#pragma once
// The build's ad settings (content/settings/ads.json): ad unit ids by the name their user gives
// them, test devices, the request keyword, and how the local provider behaves.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace sf {

struct AdSettings {
    std::map<std::string, std::string> units;
    std::vector<std::string> testDevices;
    std::string keyword;
    double loadDelay = 1.0;    // real seconds from a load to its answer
    double failureRate = 0.0;  // 0..1, the share of loads that fail
    double countdown = 5.0;    // real seconds a full-screen house ad runs before its reward
    std::uint32_t seed = 1;    // which loads fail is the same from run to run

    std::string unit(const std::string& name) const;  // empty when not set
};

// Defaults when the file is missing; a file that cannot be read throws ContentError naming it.
AdSettings loadAdSettings(const std::filesystem::path& file);

}  // namespace sf
