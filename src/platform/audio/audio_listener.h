#pragma once
// The listener: the master volume of everything the game plays (0 to 1), and where the stereo
// field is centred: a sound `panWidth` world units to either side of the listener plays at
// `panAmount` of a full pan (never wholly from one speaker).
#include "platform/core/component.h"

namespace sf {

class World;

class AudioListener : public Component {
    SF_COMPONENT(AudioListener)
public:
    float volume = 1;
    float panWidth = 2.75f, panAmount = 0.7f;
    static void describe(ClassBuilder<AudioListener>& c);
    void onCreate() override { setMasterVolume(volume); }
    void setMasterVolume(float v);

    static void setVolume(World& w, float v);  // for behaviours without a listener at hand
    static float getVolume(World& w);
    // The pan of a sound at world x; 0 without a listener.
    static float panAt(const World& w, float x);
};

}  // namespace sf
