#pragma once
// The virtual axes the game reads by name, and the easing that key-driven axes get.
#include <array>
#include <string_view>

namespace sf {

enum class AxisId { Horizontal, Fire1 };
inline constexpr std::array<std::string_view, 2> kAxisNames{"Horizontal", "Fire1"};

// -1 when no axis has that name.
int axisIndex(std::string_view name);

// A key-driven axis eases toward its input instead of jumping: it rises at kSensitivity units a
// second, falls back to 0 at kGravity, and passes straight through 0 when the input reverses.
struct AxisSmoother {
    static constexpr float kSensitivity = 3, kGravity = 3;
    float value = 0;
    void step(float target, double dt);
};

}  // namespace sf
