#pragma once
// Components of classes that other parts of the game supply (the gun, the tractor beam, the
// clean-up timers), reached through their registered class name so that an enemy works the same
// whether or not such a class is part of the build: absent classes and absent components both
// come back as null.
#include <string_view>

#include "platform/core/entity.h"

namespace sf::game {

Component* componentNamed(const Entity& e, std::string_view className);

}  // namespace sf::game
