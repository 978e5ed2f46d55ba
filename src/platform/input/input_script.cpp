/*
 * Reads input scripts and recordings, one JSON object per line, into a time-ordered list that is
 * handed out as the clock advances. Loading checks the file's type and size, parsing checks every
 * line and then the order of each touch across lines. The first problem throws an error with the
 * file name, so a script that loads has valid names, ranges and touch sequences. Seeds and frame
 * steps are kept apart from the events. Playback then only moves an index forward through the
 * sorted list.
 */
#include "platform/input/input_script.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/input/axes.h"
#include "platform/input/keys.h"

namespace sf {

namespace {

using nlohmann::json;

// Carries the place of an error. It refers to the file name without copying it, so it must not
// outlive that string.
struct LineCtx {
    const std::string& file;
    int line;
    [[noreturn]] void fail(const std::string& msg) const {
        throw InputScriptError(fmt::format("{}:{}: {}", file, line, msg));
    }
};

// Screen positions are pixels; a million either way is far off any screen yet fits a float.
constexpr double kMaxPosition = 1e6;

double number(const json& j, const char* key, const LineCtx& c, double limit = 1e12) {
    if (!j.is_number()) c.fail(fmt::format("\"{}\" must be a number", key));
    double v = j.get<double>();
    // The test is negated so that a NaN, which fails every comparison, is refused as well.
    if (!(std::fabs(v) <= limit)) c.fail(fmt::format("\"{}\" must be a number from {:g} to {:g}", key, -limit, limit));
    return v;
}

int touchId(const json& j, const char* key, const LineCtx& c) {
    // A fraction such as 1.0 is refused too. An unsigned value too large for int64_t wraps to a
    // negative one, so it cannot pass as a small id.
    if (!j.is_number_integer() || j.get<int64_t>() < 0 || j.get<int64_t>() > 99)
        c.fail(fmt::format("\"{}\" must be a touch id from 0 to 99", key));
    return j.get<int>();
}

std::optional<Vec2> position(const json& j, bool required, const LineCtx& c) {
    bool hx = j.contains("x"), hy = j.contains("y");
    // Half a position is an error. Having neither means the touch stays where it is, which is
    // allowed unless it begins.
    if (hx != hy) c.fail("give both \"x\" and \"y\" or neither");
    if (!hx) {
        if (required) c.fail("a touch that begins needs \"x\" and \"y\"");
        return std::nullopt;
    }
    return Vec2{float(number(j["x"], "x", c, kMaxPosition)), float(number(j["y"], "y", c, kMaxPosition))};
}

void onlyKeys(const json& j, std::initializer_list<const char*> allowed, const LineCtx& c) {
    for (const auto& item : j.items()) {
        const std::string& k = item.key();  // clang 14 lambdas cannot capture structured bindings
        // A misspelt property stops the load instead of being silently ignored.
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; }))
            c.fail(fmt::format("unknown property \"{}\"", k));
    }
}

TouchPhase phaseFromName(const json& j, const LineCtx& c) {
    static const std::map<std::string, TouchPhase, std::less<>> names{
        {"began", TouchPhase::Began}, {"moved", TouchPhase::Moved},
        {"ended", TouchPhase::Ended}, {"canceled", TouchPhase::Canceled}};
    if (j.is_string())
        if (auto it = names.find(j.get<std::string>()); it != names.end()) return it->second;
    // fail never returns, so this path needs no return value.
    c.fail("\"phase\" must be one of began, moved, ended, canceled");
}

void parseLine(const json& j, const LineCtx& c, std::vector<ScriptedEvent>& out) {
    if (!j.is_object()) c.fail("expected one JSON object per line");
    if (!j.contains("t")) c.fail("missing \"t\" (seconds)");
    ScriptedEvent ev;
    ev.line = c.line;
    ev.t = number(j["t"], "t", c);
    if (ev.t < 0) c.fail("\"t\" must not be negative");
    // Counting the kinds catches both extremes: a line with none gives 0, and one with both a
    // touch and a key gives 2.
    int kinds = int(j.contains("touch")) + int(j.contains("tap")) + int(j.contains("key")) + int(j.contains("axis"));
    if (kinds != 1) c.fail("expected exactly one of \"touch\", \"tap\", \"key\", \"axis\"");

    if (j.contains("touch")) {
        onlyKeys(j, {"t", "touch", "phase", "x", "y"}, c);
        if (!j.contains("phase")) c.fail("a touch needs a \"phase\"");
        ev.kind = ScriptedEvent::Kind::Touch;
        ev.touchId = touchId(j["touch"], "touch", c);
        ev.phase = phaseFromName(j["phase"], c);
        ev.position = position(j, ev.phase == TouchPhase::Began, c);
        out.push_back(ev);
    } else if (j.contains("tap")) {
        onlyKeys(j, {"t", "tap", "x", "y"}, c);
        ev.kind = ScriptedEvent::Kind::Touch;
        // A tap is stored as two events with the same time, the second marked as ended. The stable
        // sort keeps them in that order, and both fall due in the same frame.
        ev.touchId = touchId(j["tap"], "tap", c);
        ev.position = position(j, true, c);
        out.push_back(ev);
        ev.phase = TouchPhase::Ended;
        out.push_back(ev);
    } else if (j.contains("key")) {
        onlyKeys(j, {"t", "key", "down"}, c);
        ev.kind = ScriptedEvent::Kind::Key;
        if (!j["key"].is_string()) c.fail("\"key\" must be a key name");
        ev.name = j["key"].get<std::string>();
        // Names are checked while loading, so playback can look them up without handling an
        // unknown key.
        if (keyFromName(ev.name) == SDLK_UNKNOWN) c.fail(fmt::format("no key is named \"{}\"", ev.name));
        if (!j.contains("down") || !j["down"].is_boolean()) c.fail("a key needs \"down\": true or false");
        ev.down = j["down"].get<bool>();
        out.push_back(ev);
    } else {
        onlyKeys(j, {"t", "axis", "value"}, c);
        ev.kind = ScriptedEvent::Kind::Axis;
        if (!j["axis"].is_string() || axisIndex(j["axis"].get<std::string>()) < 0)
            c.fail("\"axis\" must be \"Horizontal\" or \"Fire1\"");
        ev.name = j["axis"].get<std::string>();
        if (!j.contains("value")) c.fail("an axis needs a \"value\" (null clears it)");
        // For null the value stays unset, which playback takes as clearing the override; 0 is a
        // real value that holds the axis at 0.
        if (!j["value"].is_null()) {
            double v = number(j["value"], "value", c);
            if (v < -1 || v > 1) c.fail("\"value\" must lie in [-1, 1]");
            ev.value = float(v);
        }
        out.push_back(ev);
    }
}

// A recording's header (its seed) and its frame steps.
void recordingLine(const json& j, const LineCtx& c, std::optional<uint64_t>& seed, std::vector<double>& steps) {
    if (j.contains("seed")) {
        onlyKeys(j, {"seed"}, c);
        // Negative and fractional seeds are refused here, as the library marks only whole numbers
        // from 0 as unsigned.
        if (!j["seed"].is_number_unsigned()) c.fail("\"seed\" must be a whole number from 0");
        if (seed) c.fail("a second \"seed\"");
        seed = j["seed"].get<uint64_t>();
    } else {
        onlyKeys(j, {"dt"}, c);
        double dt = number(j["dt"], "dt", c, 3600);  // a frame step longer than an hour is no recording
        if (dt < 0) c.fail("\"dt\" must not be negative");
        // Steps keep the order of their lines and are not sorted, since they carry no time of
        // their own.
        steps.push_back(dt);
    }
}

// A touch must begin before it moves or ends, and end before it begins again.
void checkTouchOrder(const std::vector<ScriptedEvent>& events, const std::string& file) {
    std::map<int, bool> down;
    for (const ScriptedEvent& ev : events) {
        if (ev.kind != ScriptedEvent::Kind::Touch) continue;
        LineCtx c{file, ev.line};
        // An id seen for the first time is inserted as false, meaning not down.
        bool& d = down[ev.touchId];
        if (ev.phase == TouchPhase::Began) {
            if (d) c.fail(fmt::format("touch {} begins again before it ended", ev.touchId));
            d = true;
        } else {
            if (!d) c.fail(fmt::format("touch {} is not down at t={}", ev.touchId, ev.t));
            // A move leaves the touch down; an end or a cancel frees the id, so a later begin with
            // it is valid.
            if (ev.phase != TouchPhase::Moved) d = false;
        }
    }
}

}  // namespace

InputScript InputScript::parse(std::string_view text, const std::string& fileName) {
    InputScript s;
    std::istringstream in{std::string(text)};
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        // Blank lines and comments are skipped but still counted, so reported line numbers match
        // the file. The carriage return is in the set so that a blank line with Windows line ends
        // counts as blank.
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        LineCtx c{fileName, n};
        json j;
        try {
            j = json::parse(line);
        } catch (const json::exception& e) {  // syntax, and numbers too large for a double
            std::string what = e.what();
            size_t at = what.find("syntax error");
            // Cuts the library's bracketed prefix from the message: the text starts at "syntax
            // error" if present, otherwise just after the first "] ". With neither, the whole
            // message is kept.
            if (at == std::string::npos && (at = what.find("] ")) != std::string::npos) at += 2;
            c.fail("not JSON: " + (at == std::string::npos ? what : what.substr(at)));
        }
        // A line with both "seed" and "t" goes to recordingLine, which then refuses the extra
        // property.
        if (j.is_object() && (j.contains("seed") || j.contains("dt"))) recordingLine(j, c, s.seed_, s.steps_);
        else parseLine(j, c, s.events_);
    }
    // Times may be written out of order; equal times keep their order in the file.
    std::stable_sort(s.events_.begin(), s.events_.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.t < b.t; });
    // This has to follow the sort: a touch's end may be written above its begin, and only the time
    // order shows whether the sequence is valid.
    checkTouchOrder(s.events_, fileName);
    return s;
}

InputScript InputScript::load(const std::filesystem::path& file) {
    // Checked before opening: a FIFO would block the open itself, a device never ends.
    std::error_code ec;
    // The error code form does not throw; a failed query gives a status that does not count as
    // existing, so it ends in the error below.
    auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status))
        throw InputScriptError(file.string() + ": cannot be read (no such file)");
    if (!std::filesystem::is_regular_file(status))
        throw InputScriptError(file.string() + ": not a regular file");
    auto size = std::filesystem::file_size(file, ec);
    if (ec) throw InputScriptError(file.string() + ": cannot be read (" + ec.message() + ")");
    // The limit is tested before the buffer is allocated, so a huge file costs no memory.
    if (size > kMaxBytes)
        throw InputScriptError(fmt::format("{}: {} bytes is more than an input script may hold ({})",
                                           file.string(), size, kMaxBytes));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputScriptError(file.string() + ": cannot be read");
    std::string text(size, '\0');
    in.read(text.data(), std::streamsize(size));
    text.resize(size_t(in.gcount()));  // a file that shrank while read is read as it now stands
    return parse(text, file.string());
}

std::span<const ScriptedEvent> InputScript::takeDue(double clock) {
    // Each event is handed out once, as next_ only moves forward. A clock going from 0.5 to 1.0
    // returns everything due in between, in order; one that stands still or goes back returns an
    // empty span. The span points into events_ and copies nothing.
    size_t from = next_;
    // Frame clocks are sums of float steps: 60 steps of 1/60 may land a hair below 1.
    while (next_ < events_.size() && events_[next_].t <= clock + 1e-6) ++next_;
    return {events_.data() + from, next_ - from};
}

}  // namespace sf
