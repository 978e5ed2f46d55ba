#pragma once
// Limits on JSON read from outside. The parser itself is iterative, but copying, printing and
// most readers recurse: a file nested thousands deep must be refused before any of them runs.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace sf {

// The JSON pointer of the first value nested more than `limit` levels below `root` (a value
// inside the root list or object is one level down), or nothing. Walks without recursion.
std::optional<std::string> tooDeep(const nlohmann::json& root, size_t limit);

// A pointer short enough for a message: the middle of a long one is elided.
std::string shortPointer(const std::string& pointer);

}  // namespace sf
