#pragma once
// Scripted input (--input FILE, tests, replays): JSON lines, one event per line, applied when the
// frame clock reaches its time "t" (seconds). Blank lines and lines starting with '#' are skipped.
//
//   {"t": 1.5, "touch": 0, "phase": "began", "x": 270, "y": 400}   phase: began, moved, ended,
//                                                                   canceled; x/y optional after began
//   {"t": 1.6, "tap": 0, "x": 270, "y": 400}                         began and ended in one frame
//   {"t": 2.0, "key": "space", "down": true}                         key names as SDL spells them
//   {"t": 3, "axis": "Horizontal", "value": -1}                      overrides the axis; null clears it
//   {"seed": 42}                                                     a recorded run's seed
//   {"dt": 0.0166}                                                   a recorded frame's step, in order
//
// Positions are logical screen pixels with y up from the bottom-left, like Touch::position.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/touch.h"

namespace sf {

// "FILE:LINE: what is wrong".
struct InputScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ScriptedEvent {
    enum class Kind { Touch, Key, Axis };
    Kind kind = Kind::Touch;
    double t = 0;
    int line = 0;
    int touchId = 0;
    TouchPhase phase = TouchPhase::Began;
    std::optional<Vec2> position;  // touch; none keeps where the touch is
    std::string name;              // key or axis
    bool down = false;             // key
    std::optional<float> value;    // axis; none clears the override
};

class InputScript {
public:
    // Hours of recorded play; a larger file is not a script.
    static constexpr std::uintmax_t kMaxBytes = 32u << 20;
    static InputScript load(const std::filesystem::path& file);  // throws InputScriptError
    static InputScript parse(std::string_view text, const std::string& fileName);

    const std::vector<ScriptedEvent>& events() const { return events_; }
    // A recording's seed and its frames' real-time steps; a hand-written script has neither.
    std::optional<uint64_t> seed() const { return seed_; }
    const std::vector<double>& frameSteps() const { return steps_; }
    // The events due by `clock` that were not handed out before, in time order.
    std::span<const ScriptedEvent> takeDue(double clock);

private:
    std::vector<ScriptedEvent> events_;
    size_t next_ = 0;
    std::optional<uint64_t> seed_;
    std::vector<double> steps_;
};

}  // namespace sf
