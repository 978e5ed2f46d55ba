/*
 * Draws the image's rect through the painter, flipping it from y up to y down.
 */
#include "platform/ui/image.h"

#include "platform/core/fields.h"
#include "platform/input/touch.h"
#include "platform/ui/placement.h"

namespace sf {

void Image::describe(ClassBuilder<Image>& b) {
    describeGraphic(b);
    b.field("sprite", &Image::sprite).field("border", &Image::border).field("borderScale", &Image::borderScale);
}

void Image::paint(UiPainter& painter, const UiPlacement& at) const {
    UiRect r = at.screen();
    if (r.w <= 0 || r.h <= 0) return;
    // The border follows the canvas scale: 20 sprite pixels at borderScale 1 and map scale 0.5
    // come out 10 logical pixels wide.
    painter.image(sprite.name, topDown(r, kLogicalScreen.y), paintedColor(), {border, borderScale * at.map.scale.x});
}


}  // namespace sf
