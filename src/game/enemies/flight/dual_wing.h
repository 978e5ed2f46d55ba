#pragma once
// A bonus-stage flyer that trails a leader half a unit to its right and takes over its own bonus
// path once the leader is gone.
#include "platform/core/entity.h"

namespace sf::game {

class MarkerManager;

class DualWing : public Component {
    SF_COMPONENT(DualWing)
public:
    Ref<Entity> leader;
    Ref<MarkerManager> markM;

    static void describe(ClassBuilder<DualWing>& c);

    void onCreate() override;
    void fixedUpdate() override;

    static constexpr Vec3 kOffset{0.5f, 0, 0};
};

}  // namespace sf::game
