#pragma once
// Makes the backdrop's tint flicker: a triangle wave of game time, 0 to 0.15 and back every 0.3 s.
#include "platform/core/entity.h"
#include "platform/core/component.h"

namespace sf {

class Backdrop;

}  // namespace sf

namespace sf::game {

class BgColor : public Component {
    SF_COMPONENT(BgColor)
public:
    Ref<Backdrop> _renderer;  // the entity's own, taken at the first frame
    static void describe(ClassBuilder<BgColor>& c);

    void onStart() override;
    void update() override;
};

// The linear-to-gamma (sRGB) transfer of one colour channel.
float linearToGammaSpace(float linear);

}  // namespace sf::game
