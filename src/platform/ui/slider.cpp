/*
 * Keeps one number inside its range and mirrors it in the fill and handle anchors. A drag runs
 * through follow into setValue, which stores through setValueWithoutNotify and then reports to
 * bindings and listeners.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"
#include "platform/ui/listeners.h"

namespace sf {

void Slider::describe(ClassBuilder<Slider>& b) {
    b.field("value", &Slider::value_)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("interactable", &Slider::interactable)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged);
    b.method("setValue", &Slider::setValue);
}

float Slider::constrain(float v) const {
    // std::clamp needs its bounds in order, and minValue may be the larger one.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero. A reversed range works: from 10 to 0, the value 4 gives
    // 0.6.
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = constrain(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    float old = value_;
    setValueWithoutNotify(v);
    // Compared after constraining, so dragging past an end or within one whole-number step calls
    // nobody.
    if (value_ == old) return;
    for (const UiCall& call : onValueChanged) call.invoke(entity(), call.hasArg() ? call.arg : MethodArg(value_));
    callListeners(listeners_, value_);
}

void Slider::follow(const PointerEvent& e) {
    const RectTransform* rt = getComponent<RectTransform>();
    UiRect r = rt ? rt->screenRect() : UiRect{};
    // A missing RectTransform leaves an empty rect, which also stops here, before the division by
    // width.
    if (r.w <= 0) return;
    float t = std::clamp((e.position.x - r.x) / r.w, 0.0f, 1.0f);
    setValue(minValue + t * (maxValue - minValue));
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) f->anchorMax.x = t;
    if (RectTransform* h = handleRect.get()) h->anchorMin.x = h->anchorMax.x = t;
}

// Loading writes value_ directly, so the range and the visuals are applied here, without
// notifying.
void Slider::onEnable() { setValueWithoutNotify(value_); }


}  // namespace sf
