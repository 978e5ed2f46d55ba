/*
 * Carries the listener's volume to the mixer and turns a world x into a stereo pan. Without an
 * AudioSystem service the mixer call is skipped and the volume reads as 1.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace sf {


void AudioListener::describe(ClassBuilder<AudioListener>& c) {
    c.field("volume", &AudioListener::volume).field("panWidth", &AudioListener::panWidth)
        .field("panAmount", &AudioListener::panAmount);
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

// With the listener at x 0 and the default fields, a sound at 1.375 gives side 0.5 and pan 0.35;
// from 2.75 outwards it stays at 0.7.
float AudioListener::panAt(const World& w, float x) {
    const AudioListener* l = w.findObjectOfType<AudioListener>();
    if (!l || l->panWidth <= 0) return 0;
    float side = std::clamp((x - l->entity().position().x) / l->panWidth, -1.0f, 1.0f);
    return side * std::clamp(l->panAmount, 0.0f, 1.0f);
}

}  // namespace sf
