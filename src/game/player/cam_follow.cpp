/*
 * Places its entity at a fixed rest point on start and eases it back there whenever something has
 * moved it.
 */
#include "game/player/cam_follow.h"

#include <algorithm>

#include "platform/camera/camera.h"
#include "platform/core/entity.h"
#include "platform/core/fields.h"

namespace sf::game {

void CamFollow::describe(ClassBuilder<CamFollow>& c) {
    c.field("cameraOffset", &CamFollow::cameraOffset).field("cameraSpeed", &CamFollow::cameraSpeed);
}

Vec3 CamFollow::restPoint() const { return Camera::kRestPosition + cameraOffset; }

void CamFollow::onStart() { entity().setPosition(restPoint()); }

void CamFollow::fixedUpdate() {
    // The share of the remaining distance covered per fixed step: at 0.1, a gap of 10 shrinks to
    // 9, then 8.1. Above 1 it would overshoot.
    float t = std::clamp(cameraSpeed, 0.0f, 1.0f);
    Vec3 p = entity().position();
    entity().setPosition(p + (restPoint() - p) * t);
}

}  // namespace sf::game
