#pragma once
// The play camera: a perspective view along +z. Screen coordinates are pixels with y up from the
// bottom-left corner of the screen, (width, height) being the top-right corner; their z is the
// depth along the view axis from the camera. A negative depth lies behind the camera and comes
// out mirrored through it: the top-right pixel at depth -10 is the bottom-left corner of what the
// camera sees 10 units ahead, moved 10 units behind it. The game's level bounds rely on that.
#include "platform/math/math.h"

namespace sf {

struct ViewRect {
    float left = 0, bottom = 0, right = 0, top = 0;
    float width() const { return right - left; }
    float height() const { return top - bottom; }
};

class Camera {
public:
    static constexpr Vec3 kRestPosition{0, 1.125f, -10};
    // 2 * atan(4.875 / 10) in degrees: from the rest position the plane z = 0 shows 9.75 units
    // of height (y -3.75 to 6.0), and 5.48 units of width on a 9:16 portrait screen.
    static constexpr float kFieldOfView = 51.978467f;

    Camera(float screenWidth, float screenHeight) { setScreenSize(screenWidth, screenHeight); }

    Vec3 position = kRestPosition;
    Quat rotation;                      // identity looks along +z with y up
    float fieldOfView = kFieldOfView;   // vertical, degrees

    void setScreenSize(float width, float height);
    float screenWidth() const { return width_; }
    float screenHeight() const { return height_; }
    float aspect() const { return width_ / height_; }

    Vec3 screenToWorld(Vec3 screenPxAndDepth) const;
    Vec3 worldToScreen(Vec3 world) const;  // z = depth; points at depth 0 have no finite position
    // The renderer's and the input's pixels: y down from the top-left corner, z = depth.
    Vec3 worldToLogical(Vec3 world) const;
    Vec3 logicalToWorld(Vec3 logicalPxAndDepth) const;
    // Bounds of what the camera shows on the plane at world z (mirrored behind the camera).
    ViewRect viewRectAtZ(float z) const;

private:
    float tanHalf() const;
    float width_ = 1, height_ = 1;
};

}  // namespace sf
