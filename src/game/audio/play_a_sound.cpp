/*
 * Looks up the sound manager once at creation, then asks it for the named sound at each enable.
 */
#include "game/audio/play_a_sound.h"

#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace sf::game {

void PlayASound::describe(ClassBuilder<PlayASound>& c) {
    c.field("soundToPlay", &PlayASound::soundToPlay).field("soundManager", &PlayASound::soundManager);
}

void PlayASound::onCreate() {
    // The search through the world is only the fallback for when no instance is set yet.
    if (SoundManager::instance) soundManager = SoundManager::instance;
    else soundManager = world().findObjectOfType<SoundManager>();
}

void PlayASound::onEnable() {
    if (entity().activeInHierarchy() && soundManager) soundManager->PlaySound(soundToPlay);
}

}  // namespace sf::game
