#include "game/audio/fade_audio_source.h"

#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace sf::game {

void FadeAudioSource::describe(ClassBuilder<FadeAudioSource>&) {}

Routine FadeAudioSource::StartFade(AudioSource* channel, float duration, float targetVolume) {
    Ref<AudioSource> ch = channel;  // the channel may die while the fade runs
    if (!ch) co_return;
    const float start = ch->volume;
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += float(ch->world().time().deltaTime);
        float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        // The last step lands on the target itself, not on a rounding of start + (target - start).
        ch->setVolume(t >= 1 ? targetVolume : start + t * (targetVolume - start));
        co_await waitNextFrame();
        if (!ch) co_return;
    }
}

}  // namespace sf::game
