#pragma once
// The catalogue of named sounds: every part of the game plays a sound by name through the
// manager's instance, with a small random variation of volume and pitch (a repeat never sounds
// just like the play before it), panned by where it happens, each entry on its own channel
// (child "Sound_<i>_<name>"; the first child's channel is the music).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/component.h"

namespace sf {

class AudioSource;

}  // namespace sf

namespace sf::game {

struct Sound {
    std::string name;
    SoundRef clip;
    Ref<AudioSource> source;  // set at the manager's first frame
    float volume = 0.7f;
    float pitch = 1;
    float volVariance = 0.1f;
    float pitchVariance = 0.1f;
    bool loop = false;
    static void describe(FieldTable<Sound>& t);
    void SetSource(AudioSource* channel);
    void Play(float pan = 0);
    float lastPitch = 0;  // of the previous play, 0 before the first
};

class SoundManager : public Component {
    SF_COMPONENT(SoundManager)
public:
    static inline Ref<SoundManager> instance;

    std::vector<Sound> sounds;
    static void describe(ClassBuilder<SoundManager>& c);

    void onCreate() override;
    void onStart() override;

    void PlaySound(const std::string& _name);
    void PlaySoundAt(std::string_view _name, Vec3 at);
    void FadeInSound(const std::string& _name);
    // The sound named so, or nullptr after a log line naming what is missing.
    Sound* find(std::string_view name);
};

// Plays `name` through the sound manager if one is live (the common guarded call), panned by
// `at`'s place when given. Names are looked up in place: a call builds no string.
void playSound(std::string_view name, const Entity* at = nullptr);

}  // namespace sf::game
