/*
 * Hands the UI component classes to the registry, each under a name equal to its class name. Image
 * and Text are added as concrete types; their shared base Graphic is abstract and has no entry of
 * its own.
 */
#include "platform/ui/components.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/vertical_layout.h"
#include "platform/core/registry.h"

namespace sf {

void registerUiComponents(Registry& r) {
    r.add<Button>("Button");
    r.add<Canvas>("Canvas");
    r.add<Image>("Image");
    r.add<Joystick>("Joystick");
    r.add<Mask>("Mask");
    r.add<RectTransform>("RectTransform");
    r.add<ScrollView>("ScrollView");
    r.add<Slider>("Slider");
    r.add<Text>("Text");
    r.add<VerticalLayout>("VerticalLayout");
}

}  // namespace sf
