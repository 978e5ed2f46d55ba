#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_source.h"
#include "platform/core/world.h"

namespace sf {

SF_REGISTER(AudioListener)

void AudioListener::describe(ClassBuilder<AudioListener>& c) {
    c.field("volume", &AudioListener::volume);
    c.method("setMasterVolume", &AudioListener::setMasterVolume);
}

void AudioListener::setMasterVolume(float v) {
    volume = v < 0 ? 0 : (v > 1 ? 1 : v);
    setVolume(world(), volume);
}

void AudioListener::setVolume(World& w, float v) {
    if (auto* a = w.service<AudioSystem>()) a->mixer.setMasterVolume(v);
}

float AudioListener::getVolume(World& w) {
    auto* a = w.service<AudioSystem>();
    return a ? a->mixer.masterVolume() : 1.0f;
}

}  // namespace sf
