#include "game/enemies/combat/text_tweener.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace sf::game {

void textTweener::describe(ClassBuilder<textTweener>& c) {
    c.field("aliveTime", &textTweener::aliveTime);
    c.method("_setDisable", &textTweener::_setDisable);
}

void textTweener::onEnable() { invoke("_setDisable", aliveTime); }

void textTweener::update() {
    if (auto* in = world().service<Input>(); in && in->touchCount() > 0) entity().setActive(false);
}

void textTweener::_setDisable() { entity().setActive(false); }

void textTweener::onDisable() { cancelInvoke(); }

}  // namespace sf::game
