/*
 * Shows or hides one panel entity, through the methods bound by name or by polling Esc in update,
 * with the panel's own active flag as the only record of whether it is open.
 */
#include "game/flow/confirm_panel.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace sf::game {

void ConfirmPanel::describe(ClassBuilder<ConfirmPanel>& c) {
    c.field("panel", &ConfirmPanel::panel).field("escapeKey", &ConfirmPanel::escapeKey);
    c.method("open", &ConfirmPanel::open).method("close", &ConfirmPanel::close);
}

void ConfirmPanel::update() {
    const Input* in = world().service<Input>();
    if (!escapeKey || !in || !in->keyDown("escape") || !panel) return;
    if (panel->activeSelf()) close();
    else open();
}

void ConfirmPanel::open() {
    if (panel) panel->setActive(true);
}

void ConfirmPanel::close() {
    if (panel) panel->setActive(false);
}

}  // namespace sf::game
