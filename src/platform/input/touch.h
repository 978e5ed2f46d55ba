#pragma once
// One finger (or the mouse's left button) on the screen, as the game reads it each frame.
#include "platform/math/math.h"

namespace sf {

// The game's fixed portrait screen in logical pixels; the window letterboxes around it.
inline constexpr Vec2 kLogicalScreen{540, 960};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;         // logical pixels, y up from the bottom-left: the game's screen space
    Vec2 positionTopDown;  // the same point, y down from the top-left (drawing, screenshots)
    Vec2 delta;            // moved since the previous frame, y up
    bool overUi = false;   // began on a UI element that keeps it; game steering skips it
};

}  // namespace sf
