#include "game/player/touch_steering.h"

#include <algorithm>

#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/physics_components.h"
#include "platform/render/main_camera.h"
#include "platform/render/sprite_renderer.h"

namespace sf::game {

const Touch* steeringTouch(const World& w) {
    const Input* in = w.service<Input>();
    if (!in) return nullptr;
    for (int i = 0; i < in->touchCount(); ++i)
        if (!in->touch(i).overUi) return &in->touch(i);
    return nullptr;
}

namespace {

// The finger on the entity's own plane. A perspective camera maps every screen point at depth 0
// to the camera itself, so the conversion uses the depth of the plane the entity moves in.
Vec3 fingerOnPlane(const Touch& t, const Entity& e) {
    const MainCamera* cam = MainCamera::main();
    if (!cam) return e.position();
    float depth = e.position().z - cam->view().position.z;
    return cam->screenToWorldPoint({t.position.x, t.position.y, depth});
}

bool ended(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

// --- FingerMoveOffset ------------------------------------------------------------------------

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
        if (rb) rb->movePosition({a - DeltaX, p.y});
    } else if (ended(t->phase)) {
        if (rb) rb->setVelocity({0, 0});
    }
}

// --- dragFingerOffset ------------------------------------------------------------------------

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
    } else if (ended(t->phase)) {
        if (rb) rb->setVelocity({0, 0});
    }
}

}  // namespace sf::game
