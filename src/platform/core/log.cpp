/*
 * Writes log lines to stderr and, while a trace file is open, mirrors them into it as JSON, one
 * object per line. The calls share one file handle, one quiet flag and one clock, so setClock has
 * to run before the lines it should stamp.
 */
#include "platform/core/log.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace sf {
namespace {
FILE* g_trace = nullptr;
bool g_quiet = false;
double g_t = 0;
long long g_frame = 0;

void line(const char* level, std::string_view msg) {
    if (!g_quiet) {
        // The view need not end in a null byte, so its length is passed as the precision.
        std::fprintf(stderr, "[%s] %.*s\n", level, int(msg.size()), msg.data());
    }
    if (g_trace) trace::emit({{"ev", "log"}, {"level", level}, {"msg", std::string(msg)}});
}
}  // namespace

void log::info(std::string_view msg) { line("info", msg); }
void log::error(std::string_view msg) { line("error", msg); }
void log::setQuiet(bool quiet) { g_quiet = quiet; }

bool trace::open(const char* path) {
    close();
    g_trace = std::fopen(path, "w");
    return g_trace != nullptr;
}
void trace::close() {
    if (g_trace) std::fclose(g_trace);
    g_trace = nullptr;
}
bool trace::isOpen() { return g_trace != nullptr; }
void trace::setClock(double gameTime, long long frame) {
    g_t = gameTime;
    g_frame = frame;
}
void trace::emit(nlohmann::json obj) {
    if (!g_trace) return;
    // Round game time so float noise in the last digits never makes two equal runs differ.
    obj["t"] = std::round(g_t * 10000.0) / 10000.0;
    obj["frame"] = g_frame;
    // The replace handler swaps invalid UTF-8 for the replacement character; the default one would
    // throw.
    std::string s = obj.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    s.push_back('\n');
    std::fwrite(s.data(), 1, s.size(), g_trace);
}
}  // namespace sf
