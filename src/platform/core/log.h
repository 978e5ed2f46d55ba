#pragma once
// Plain-text log lines to stderr, mirrored into the trace when one is open. The trace is JSON
// lines, each stamped with game time and frame, and holds nothing that differs between two runs
// with the same seed and input.
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace sf {

namespace log {
void info(std::string_view msg);
void error(std::string_view msg);
// Silence stderr (tests); the trace still receives every line.
void setQuiet(bool quiet);
}  // namespace log

namespace trace {
bool open(const char* path);  // false when the file cannot be created
void close();
bool isOpen();
// Writes one line: the object plus "t" and "frame" from the clock below.
void emit(nlohmann::json obj);
// The frame loop tells the trace what time it is.
void setClock(double gameTime, long long frame);
}  // namespace trace

}  // namespace sf
