#pragma once
// Something a canvas draws: an image or a text. A graphic with raycastTarget is what touches hit;
// the touch then goes to the nearest widget at or above it.
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/registry.h"
#include "platform/ui/painter.h"

namespace sf {

struct UiPlacement;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Set by the button that shows its state through this graphic; multiplies `color`.
    Color stateTint = Color::white();

    Color paintedColor() const { return mulColor(color, stateTint); }
    virtual void paint(UiPainter& painter, const UiPlacement& at) const = 0;

protected:
    template <class T>
    static void describeGraphic(ClassBuilder<T>& b) {
        b.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    }
};

}  // namespace sf
