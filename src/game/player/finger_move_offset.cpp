/*
 * Drags a body sideways with the finger. The press stores the finger's x distance from the entity,
 * moves subtract it again, and the release stops the body cached at start.
 */
#include "game/player/finger_move_offset.h"

#include "game/player/touch_steering.h"
#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/main_camera.h"
#include "platform/render/sprite_renderer.h"

namespace sf::game {

void FingerMoveOffset::describe(ClassBuilder<FingerMoveOffset>& c) {
    c.field("DeltaX", &FingerMoveOffset::DeltaX).field("DeltaY", &FingerMoveOffset::DeltaY);
}

void FingerMoveOffset::onStart() { rb = getComponent<Rigidbody2D>(); }

void FingerMoveOffset::update() {
    const Touch* t = steeringTouch(world());
    if (!t) return;
    float a = fingerOnPlane(*t, entity()).x;
    Vec3 p = entity().position();
    if (t->phase == TouchPhase::Began) {
        DeltaX = a - p.x;
    } else if (t->phase == TouchPhase::Moved) {
        // Pressing at 2 with the entity at 0.5 stores 1.5, so a finger at 3 asks for x 1.5.
        if (rb) rb->movePosition({a - DeltaX, p.y});
    } else if (touchEnded(t->phase)) {
        if (rb) rb->setVelocity({0, 0});
    }
}

}  // namespace sf::game
