#pragma once
#include "platform/core/component.h"

namespace sf {

class AudioSource;

}  // namespace sf

namespace sf::game {

// Fades a channel's volume over time.
class FadeAudioSource : public Component {
    SF_COMPONENT(FadeAudioSource)
public:
    static void describe(ClassBuilder<FadeAudioSource>&);
    static Routine StartFade(AudioSource* channel, float duration, float targetVolume);
};

}  // namespace sf::game
