#pragma once
#include "game/audio/sound_manager.h"

namespace sf::game {

// Plays a named sound whenever its entity is enabled.
class PlayASound : public Component {
    SF_COMPONENT(PlayASound)
public:
    std::string soundToPlay;
    Ref<SoundManager> soundManager;
    static void describe(ClassBuilder<PlayASound>& c);
    void onCreate() override;
    void onEnable() override;
};

}  // namespace sf::game
