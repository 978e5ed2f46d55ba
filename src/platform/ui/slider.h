#pragma once
// A value between minValue and maxValue set by dragging along the slider's rect. The fill rect's
// right anchor and the handle's anchors follow the value. Each change calls the onValueChanged
// bindings (with the value as their argument unless a binding gives its own) and then the code
// listeners.
#include <functional>
#include <vector>

#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_call.h"

namespace sf {

class Slider : public Component, public PointerHandler {
    SF_COMPONENT(Slider)
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<RectTransform> fillRect, handleRect;
    std::vector<UiCall> onValueChanged;
    static void describe(ClassBuilder<Slider>& b);

    float value() const { return value_; }
    float normalizedValue() const;
    void setValue(float v);
    void setValueWithoutNotify(float v);
    void addListener(std::function<void(float)> f) { listeners_.push_back(std::move(f)); }

    DragKind dragKind() const override { return interactable ? DragKind::FromPress : DragKind::None; }
    void dragBegin(const PointerEvent& e) override { follow(e); }
    void dragMove(const PointerEvent& e) override { follow(e); }
    void onEnable() override;

private:
    float constrain(float v) const;
    void follow(const PointerEvent& e);
    void updateVisuals();
    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace sf
