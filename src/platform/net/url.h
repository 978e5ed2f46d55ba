#pragma once
// Pieces of outside data placed into a URL.
#include <string>
#include <string_view>

namespace sf {

// Every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~) as %XX, so the text stays one path
// segment or one query value whatever it holds ('/', '?', '#', '%', spaces, UTF-8).
std::string percentEncode(std::string_view text);

}  // namespace sf
