#pragma once
// The on-screen joystick: a base (this entity, with an image to catch touches) and a knob. A
// touch that lands on the base steers it: horizontal() is the finger's offset from the base's
// centre over `range`, in [-1, 1], and the knob follows along x. Releasing, or hiding the entity,
// returns it to 0.
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"

namespace sf {

class Joystick : public Component, public PointerHandler {
    SF_COMPONENT(Joystick)
public:
    Ref<RectTransform> knob;
    float range = 0;  // knob travel in the base's units; 0: half the base's width
    static void describe(ClassBuilder<Joystick>& b);

    float horizontal() const { return value_; }

    DragKind dragKind() const override { return DragKind::FromPress; }
    void dragBegin(const PointerEvent& e) override { follow(e); }
    void dragMove(const PointerEvent& e) override { follow(e); }
    void dragEnd(const PointerEvent&) override { reset(); }
    void onDisable() override { reset(); }

private:
    void follow(const PointerEvent& e);
    void reset();
    float value_ = 0;
};

}  // namespace sf
