#pragma once
// A sprite stretched over the rect, or a solid colour when it names none; optionally nine-sliced.
#include "platform/ui/graphic.h"
#include "platform/core/field_types.h"

namespace sf {

class Image : public Graphic {
    SF_COMPONENT(Image)
public:
    SpriteRef sprite;         // empty: solid colour
    float border = 0;         // nine-slice border in sprite pixels; 0 stretches the whole sprite
    float borderScale = 1;    // reference units per sprite pixel in the border
    static void describe(ClassBuilder<Image>& b);

    void paint(UiPainter& painter, const UiPlacement& at) const override;
};

}  // namespace sf
