/*
 * Turns key, gamepad and focus events into calls on the linked OptionsMenu, whose isOpen() decides
 * between opening and closing.
 */
#include "game/menus/pause_toggle.h"

#include "game/menus/options_menu.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace sf::game {

void PauseToggle::describe(ClassBuilder<PauseToggle>& c) { c.field("menu", &PauseToggle::menu); }

void PauseToggle::update() {
    const Input* in = world().service<Input>();
    if (!menu || !in) return;
    if (in->keyDown("p") || in->keyDown("escape") || in->gamepadStartDown()) {
        if (menu->isOpen()) menu->_Close();
        else menu->_OptionsMenuDropDown();
    }
}

void PauseToggle::onApplicationFocus(bool focused) {
    // An open panel is left alone, as opening it again would replay the click sound and the slide.
    if (!focused && menu && !menu->isOpen()) menu->_OptionsMenuDropDown();
}

}  // namespace sf::game
