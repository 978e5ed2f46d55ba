/*
 * Registers a component that has no fields, methods or routines to expose.
 */
#include "game/enemies/flight/draw_point_gizmo.h"

namespace sf::game {

void drawPointGizmo::describe(ClassBuilder<drawPointGizmo>&) {}

}  // namespace sf::game
