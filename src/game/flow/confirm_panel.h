#pragma once
// A small yes/no panel over the menu. With `escapeKey`, Esc opens it and Esc again closes it, so
// Esc on the main menu asks before quitting; the yes button's own binding does the deed.
#include "platform/core/entity.h"

namespace sf::game {

class ConfirmPanel : public Component {
    SF_COMPONENT(ConfirmPanel)
public:
    Ref<Entity> panel;
    bool escapeKey = false;
    static void describe(ClassBuilder<ConfirmPanel>& c);
    void update() override;
    void open();
    void close();
};

}  // namespace sf::game
