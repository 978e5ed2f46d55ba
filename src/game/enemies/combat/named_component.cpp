#include "game/enemies/combat/named_component.h"

#include "platform/core/registry.h"

namespace sf::game {

Component* componentNamed(const Entity& e, std::string_view className) {
    const ClassInfo* cls = Registry::get().find(className);
    return cls ? e.getComponent(*cls) : nullptr;
}

}  // namespace sf::game
