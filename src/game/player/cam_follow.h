#pragma once
// Eases the play camera back to its rest point (plus an offset) after something moved it.
#include "platform/core/entity.h"
#include "platform/core/component.h"

namespace sf::game {

class CamFollow : public Component {
    SF_COMPONENT(CamFollow)
public:
    Vec3 cameraOffset;
    float cameraSpeed = 0.1f;  // fraction of the remaining distance covered per fixed step
    static void describe(ClassBuilder<CamFollow>& c);

    void onStart() override;
    void fixedUpdate() override;

private:
    Vec3 restPoint() const;
};

}  // namespace sf::game
