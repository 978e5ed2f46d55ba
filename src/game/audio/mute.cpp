/*
 * Sets the mixer's master volume to zero, or does nothing without an AudioSystem service; nothing
 * here restores the volume.
 */
#include "game/audio/mute.h"

#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace sf::game {

void Mute::describe(ClassBuilder<Mute>& c) { c.method("MuteAll", &Mute::MuteAll); }

void Mute::MuteAll() {
    if (auto* a = world().service<AudioSystem>()) a->mixer.setMasterVolume(0);
}

}  // namespace sf::game
