#pragma once
// Swings its entity's position, rotation or scale along sine waves, each from the pose the
// entity had when the waves (re)started.
#include <vector>

#include "game/enemies/hazards/sine_movement.h"
#include "platform/core/component.h"

namespace sf::game {

class SmoothSineMovement : public Component {
    SF_COMPONENT(SmoothSineMovement)
public:
    std::vector<SineMovement> movements;
    bool dirty = false;  // set to restart the waves from the stored start pose
    float bias = 0;      // the game clock when the waves started
    float posX = 0, posY = 0, posZ = 0;
    float rotX = 0, rotY = 0, rotZ = 0;  // Euler degrees
    float scaleX = 1, scaleY = 1, scaleZ = 1;

    static void describe(ClassBuilder<SmoothSineMovement>& c);

    void onStart() override;
    void update() override;

    float sinSpeed(float t, float amplitude, float frequency, float x) const;

private:
    void apply(const SineMovement& m, float v);
};

}  // namespace sf::game
