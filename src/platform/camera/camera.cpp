/*
 * Converts between world positions and screen pixels for a perspective camera. screenToWorld and
 * worldToScreen undo each other at any depth but 0, and the logical pair wraps them with y
 * flipped. The view's shape is worked out from the current fields on each call, so a changed
 * position, rotation or field of view counts at once.
 */
#include "platform/camera/camera.h"

#include <algorithm>
#include <cmath>

namespace sf {

void Camera::setScreenSize(float width, float height) {
    // A minimised window reports 0 x 0; keep the last usable aspect rather than divide by zero.
    if (width > 0 && height > 0) { width_ = width; height_ = height; }
}

float Camera::tanHalf() const { return std::tan(fieldOfView * kDeg2Rad * 0.5f); }

Vec3 Camera::screenToWorld(Vec3 s) const {
    const float th = tanHalf();
    const float ndcX = 2 * s.x / width_ - 1, ndcY = 2 * s.y / height_ - 1;
    // Half the visible height at a depth is th times that depth: 4.875 at depth 10 with the
    // default field of view.
    const Vec3 local{ndcX * th * aspect() * s.z, ndcY * th * s.z, s.z};
    return position + rotation.rotate(local);
}

Vec3 Camera::worldToScreen(Vec3 w) const {
    const Vec3 local = rotation.inverse().rotate(w - position);
    const float th = tanHalf();
    const float ndcX = local.x / (local.z * th * aspect()), ndcY = local.y / (local.z * th);
    return {(ndcX + 1) * 0.5f * width_, (ndcY + 1) * 0.5f * height_, local.z};
}

Vec3 Camera::worldToLogical(Vec3 world) const {
    Vec3 s = worldToScreen(world);
    return {s.x, height_ - s.y, s.z};
}

Vec3 Camera::logicalToWorld(Vec3 l) const { return screenToWorld({l.x, height_ - l.y, l.z}); }

ViewRect Camera::viewRectAtZ(float z) const {
    const float th = tanHalf();
    // Starts inside out so that the first corner sets all four sides. Taking minima and maxima
    // keeps left below right even when the plane is mirrored.
    ViewRect r{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (float cx : {-1.0f, 1.0f}) {
        for (float cy : {-1.0f, 1.0f}) {
            // The corner ray, scaled to reach the plane (a plane behind the camera mirrors it).
            Vec3 dir = rotation.rotate({cx * th * aspect(), cy * th, 1});
            Vec3 p = position + dir * ((z - position.z) / dir.z);
            r.left = std::min(r.left, p.x);
            r.right = std::max(r.right, p.x);
            r.bottom = std::min(r.bottom, p.y);
            r.top = std::max(r.top, p.y);
        }
    }
    return r;
}

}  // namespace sf
