#pragma once
// The application's start and quit hooks in the menu: a quit from there goes by the clean-up scene.
#include "platform/core/entity.h"

namespace sf::game {

class AppManager : public Component {
    SF_COMPONENT(AppManager)
public:
    static void describe(ClassBuilder<AppManager>& c);
    void onStart() override;
    void onApplicationQuit() override;
};

}  // namespace sf::game
