#pragma once
// A menu flyer: loops a figure of eight about where it was placed, nose along its flight. Flyers
// with the same loop and spaced phases trail each other like a formation on parade.
#include "platform/core/entity.h"

namespace sf::game {

class FormationLoop : public Component {
    SF_COMPONENT(FormationLoop)
public:
    float period = 8;         // seconds per loop
    Vec2 size{2.0f, 0.8f};    // half width and half height of the figure, world units
    float phase = 0;          // 0..1 of a loop ahead of the others
    static void describe(ClassBuilder<FormationLoop>& c);
    void onStart() override;
    void update() override;
    // Offset from the centre at loop fraction u, and the heading there (degrees about z).
    static Vec2 offsetAt(float u, Vec2 size);
    static float headingAt(float u, Vec2 size);

private:
    Vec3 centre_;
    float t_ = 0;
};

}  // namespace sf::game
