#include "game/player/drag_finger_offset.h"

#include <algorithm>

#include "game/player/touch_steering.h"
#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/main_camera.h"
#include "platform/render/sprite_renderer.h"

namespace sf::game {

void dragFingerOffset::describe(ClassBuilder<dragFingerOffset>& c) {
    c.field("clampPosition", &dragFingerOffset::clampPosition);
}

void dragFingerOffset::onStart() {
    rb = getComponent<Rigidbody2D>();
    if (const MainCamera* cam = MainCamera::main()) {
        // The orthographic size of a flat view is half its height; ours is the perspective
        // view's half height on the entity's plane.
        Camera view = cam->view();
        float size = view.viewRectAtZ(entity().position().z).height() / 2;
        screenBounds = {view.aspect() * size * 2, 2 * size};
    }
    if (const auto* sprite = getComponent<SpriteRenderer>()) {
        WorldBox b = sprite->bounds();
        objectW = b.size().x / 2;
        objectH = b.size().y / 2;
    }
}

void dragFingerOffset::update() {
    Vec3 p = entity().position();
    p.x = std::clamp(p.x, objectW - screenBounds.x, screenBounds.x + objectW);
    entity().setPosition(p);

    const Touch* t = steeringTouch(world());
    if (!t || clampPosition.size() < 2) return;
    Vec3 f = fingerOnPlane(*t, entity());
    float lo = clampPosition[0], hi = clampPosition[1];
    float c = lo <= hi ? std::clamp(f.x, lo, hi) : std::clamp(f.x, hi, lo);
    if (t->phase == TouchPhase::Began) {
        deltaX = p.x - c;
        deltaY = f.y - p.y;
    } else if (t->phase == TouchPhase::Moved) {
        // The offsets taken at the press are kept on both axes, so the entity moves with the
        // finger instead of jumping to it (or away from it).
        if (f.x > lo || f.x < hi) {
            if (rb) rb->movePosition({c + deltaX, f.y - deltaY});
            entity().setPosition(p);
        }
    } else if (touchEnded(t->phase)) {
        if (rb) rb->setVelocity({0, 0});
    }
}

}  // namespace sf::game
