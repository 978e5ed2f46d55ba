/*
 * Exposes the path-marking data by name to level content; the component has no per-frame code that
 * uses it.
 */
#include "game/enemies/flight/draw_point_path.h"

#include "platform/core/fields.h"

namespace sf::game {

void DrawPointPath::describe(ClassBuilder<DrawPointPath>& c) {
    c.field("xmlFileToUse", &DrawPointPath::xmlFileToUse)
        .field("xmlRawFile", &DrawPointPath::xmlRawFile)
        .field("vlist", &DrawPointPath::vlist)
        .field("point", &DrawPointPath::point);
}

}  // namespace sf::game
