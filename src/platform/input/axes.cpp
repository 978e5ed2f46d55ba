/*
 * Looks axes up by name and moves a key-driven value toward its target by at most rate times dt,
 * without overshooting.
 */
#include "platform/input/axes.h"

#include <algorithm>

namespace sf {

int axisIndex(std::string_view name) {
    for (size_t i = 0; i < kAxisNames.size(); ++i)
        if (kAxisNames[i] == name) return int(i);
    return -1;
}

static float moveTowards(float from, float to, float maxStep) {
    if (from < to) return std::min(to, from + maxStep);
    return std::max(to, from - maxStep);
}

void AxisSmoother::step(float target, double dt) {
    if (target == 0) {
        value = moveTowards(value, 0, float(kGravity * dt));
        return;
    }
    // From 0.4 with target -1 and dt 0.1, the value drops to 0 and ends at -0.3.
    if (value * target < 0) value = 0;  // reversing: no slow crawl back through the middle
    value = moveTowards(value, target, float(kSensitivity * dt));
}

}  // namespace sf
