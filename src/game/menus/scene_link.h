#pragma once
// A button's way to a scene that has no play flow of its own (the ads test panel): open() loads
// the named scene at the end of the frame.
#include <string>

#include "platform/core/component.h"

namespace sf::game {

class SceneLink : public Component {
    SF_COMPONENT(SceneLink)
public:
    std::string scene;
    static void describe(ClassBuilder<SceneLink>& c);
    void open();
};

}  // namespace sf::game
