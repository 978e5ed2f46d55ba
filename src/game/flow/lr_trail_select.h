#pragma once
// The trail through the level-select buttons: a line with one point per button, kept on the
// buttons as they scroll.
#include "platform/core/entity.h"

namespace sf {

class LineRenderer;

}  // namespace sf

namespace sf::game {

class levelSelector;

class LRTrailSelect : public Component {
    SF_COMPONENT(LRTrailSelect)
public:
    Ref<LineRenderer> lr;
    Ref<game::levelSelector> levelSelector;
    static void describe(ClassBuilder<LRTrailSelect>& c);
    void onStart() override;
    void update() override;
};

}  // namespace sf::game
