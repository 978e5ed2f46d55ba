#pragma once
// Repeats the game manager's level flags for scene content: flags 0 through the current level
// are shown.
#include <vector>

#include "platform/core/entity.h"

namespace sf::game {

class FlagsLivesManager : public Component {
    SF_COMPONENT(FlagsLivesManager)
public:
    std::vector<Ref<Entity>> lifes;        // carried by content, not read
    std::vector<Ref<Entity>> flags;
    std::vector<Ref<Entity>> failedflags;  // carried by content, not read
    static void describe(ClassBuilder<FlagsLivesManager>& c);

    void runflags();
};

}  // namespace sf::game
