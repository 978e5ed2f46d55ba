#include "game/player/touch_steering.h"

#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/main_camera.h"

namespace sf::game {

const Touch* steeringTouch(const World& w) {
    const Input* in = w.service<Input>();
    if (!in) return nullptr;
    for (int i = 0; i < in->touchCount(); ++i)
        if (!in->touch(i).overUi) return &in->touch(i);
    return nullptr;
}

// The finger on the entity's own plane. A perspective camera maps every screen point at depth 0
// to the camera itself, so the conversion uses the depth of the plane the entity moves in.
Vec3 fingerOnPlane(const Touch& t, const Entity& e) {
    const MainCamera* cam = MainCamera::main();
    if (!cam) return e.position();
    float depth = e.position().z - cam->view().position.z;
    return cam->screenToWorldPoint({t.position.x, t.position.y, depth});
}

bool touchEnded(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace sf::game
