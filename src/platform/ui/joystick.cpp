/*
 * Turns a finger's screen position into a value in [-1, 1] and places the knob to match.
 */
#include "platform/ui/joystick.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/ui/placement.h"

namespace sf {

void Joystick::describe(ClassBuilder<Joystick>& b) {
    b.field("knob", &Joystick::knob).field("range", &Joystick::range);
}

void Joystick::follow(const PointerEvent& e) {
    UiPlacement at = placeOf(entity());
    // With range 100 and scale 0.5, full travel is 50 pixels: a finger 25 pixels right gives 0.5
    // and puts the knob at 50 units.
    float travel = range > 0 ? range : at.local.w / 2;
    float travelPx = travel * at.map.scale.x;
    if (travelPx <= 0) return;
    value_ = std::clamp((e.position.x - at.screen().center().x) / travelPx, -1.0f, 1.0f);
    if (RectTransform* k = knob.get()) k->anchoredPosition = {value_ * travel, 0};
}

void Joystick::reset() {
    value_ = 0;
    if (RectTransform* k = knob.get()) k->anchoredPosition = {0, 0};
}


}  // namespace sf
