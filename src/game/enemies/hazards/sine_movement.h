#pragma once
// One oscillation of a SmoothSineMovement: which axis of position, rotation or scale swings,
// how far and how fast.
#include <vector>

#include "platform/core/field_types.h"

namespace sf::game {

struct SineMovement {
    enum class Axis {
        NONE = 0, POSITION_X = 1, POSITION_Y = 2, POSITION_Z = 3, ROTATION_X = 4, ROTATION_Y = 5,
        ROTATION_Z = 6, SCALE_X = 7, SCALE_Y = 8, SCALE_Z = 9
    };
    Axis axis = Axis::NONE;
    float amplitude = 0;
    float frequency = 1;  // the period, in seconds
    bool absolute = false;  // the start value plus the wave, rather than a step each frame
    bool infinite = false;  // only the wave's magnitude
    float x = 0;            // phase offset, in seconds
    float min = -1e30f;     // lower clamp
    static void describe(FieldTable<SineMovement>& t);
};

}  // namespace sf::game

namespace sf {

template <>
struct EnumNames<game::SineMovement::Axis> {
    static const std::vector<std::pair<const char*, game::SineMovement::Axis>>& list() {
        using A = game::SineMovement::Axis;
        static const std::vector<std::pair<const char*, A>> l{
            {"NONE", A::NONE},             {"POSITION_X", A::POSITION_X}, {"POSITION_Y", A::POSITION_Y},
            {"POSITION_Z", A::POSITION_Z}, {"ROTATION_X", A::ROTATION_X}, {"ROTATION_Y", A::ROTATION_Y},
            {"ROTATION_Z", A::ROTATION_Z}, {"SCALE_X", A::SCALE_X},       {"SCALE_Y", A::SCALE_Y},
            {"SCALE_Z", A::SCALE_Z}};
        return l;
    }
};

}  // namespace sf
