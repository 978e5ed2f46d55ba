#pragma once
// The scene's main camera: a perspective view from its entity's placement, plus one-shot shakes
// added on top of that placement (the entity itself does not move).
#include <random>

#include "platform/camera/camera.h"
#include "platform/camera/camera_shake.h"
#include "platform/core/component.h"

namespace sf {

class MainCamera : public Component {
    SF_COMPONENT(MainCamera)
public:
    float fieldOfView = Camera::kFieldOfView;
    Color background{0.02f, 0.02f, 0.06f, 1};
    static void describe(ClassBuilder<MainCamera>& c);

    // The first active main camera of the current world, or null.
    static MainCamera* main();

    // The view this frame: entity placement plus the running shakes.
    Camera view() const;
    // Screen pixels with y up from the bottom-left, z = depth from the camera.
    Vec3 screenToWorldPoint(Vec3 screen) const { return view().screenToWorld(screen); }
    Vec3 worldToScreenPoint(Vec3 world) const { return view().worldToScreen(world); }

    void shakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut);
    void lateUpdate() override;

private:
    CameraShake shake_;
    CameraShake::Offset offset_;
};

// The game's seeded generator as a standard engine, for the shakes of tweens and cameras.
std::mt19937& shakeRng();

}  // namespace sf
