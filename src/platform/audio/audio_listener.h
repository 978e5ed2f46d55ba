#pragma once
// The listener: the master volume of everything the game plays (0 to 1).
#include "platform/core/component.h"

namespace sf {

class World;

class AudioListener : public Component {
    SF_COMPONENT(AudioListener)
public:
    float volume = 1;
    static void describe(ClassBuilder<AudioListener>& c);
    void onCreate() override { setMasterVolume(volume); }
    void setMasterVolume(float v);

    static void setVolume(World& w, float v);  // for behaviours without a listener at hand
    static float getVolume(World& w);
};

}  // namespace sf
