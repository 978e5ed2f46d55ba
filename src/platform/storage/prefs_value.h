#pragma once
// The three kinds of stored preference value, and the map the store keeps them in.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace sf {

using PrefValue = std::variant<int32_t, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

}  // namespace sf
