/*
 * Makes the listener and source components known to a registry, each under its class name.
 */
#include "platform/audio/components.h"

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/registry.h"

namespace sf {

void registerAudioComponents(Registry& r) {
    r.add<AudioListener>("AudioListener");
    r.add<AudioSource>("AudioSource");
}

}  // namespace sf
