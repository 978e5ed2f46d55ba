/*
 * Redraws a row of level flags on request, taking the level from the current GameManager, or 0
 * when there is none.
 */
#include "game/flow/flags_lives_manager.h"

#include "game/flow/game_manager.h"
#include "platform/core/fields.h"

namespace sf::game {

void FlagsLivesManager::describe(ClassBuilder<FlagsLivesManager>& c) {
    c.field("lifes", &FlagsLivesManager::lifes)
        .field("flags", &FlagsLivesManager::flags)
        .field("failedflags", &FlagsLivesManager::failedflags);
    c.method("runflags", &FlagsLivesManager::runflags);
}

void FlagsLivesManager::runflags() {
    for (auto& flag : flags)
        if (Entity* e = flag.get()) e->setActive(false);
    if (flags.empty()) return;
    // Lit apart from the loop, which does nothing for a negative level. At level 2 with five
    // flags, the loop leaves 0, 1 and 2 showing.
    if (Entity* first = flags[0].get()) first->setActive(true);
    GameManager* gm = GameManager::current.get();
    const int level = gm ? gm->level : 0;
    for (int i = 0; i <= level && size_t(i) < flags.size(); ++i)
        if (Entity* e = flags[size_t(i)].get()) e->setActive(true);
}

}  // namespace sf::game
