#pragma once
// The main menu's play and quit buttons: each play button starts its scene loading in the
// background behind a loading screen with a progress bar.
#include <string>

#include "platform/core/entity.h"
#include "platform/core/component.h"

namespace sf {

class AudioSource;
class Text;
class Slider;

}  // namespace sf

namespace sf::game {

class GamePlayButtons : public Component {
    SF_COMPONENT(GamePlayButtons)
public:
    Ref<AudioSource> source;
    Ref<Entity> button;  // carries the animator switched on by a press
    Ref<Text> app_version;
    Ref<Entity> loader;  // the loading screen
    Ref<Slider> _loadingSlider;
    static void describe(ClassBuilder<GamePlayButtons>& c);

    void onStart() override;

    void play_Game();
    void play_ARCADEMODE();
    void _play_LevelSelect();
    void quitGame();
    void toMenu();  // back from the level select

private:
    void play(const std::string& scene);
    Routine loadScene(std::string scene);
    Routine quitting();
    RoutineId loading_;
};

}  // namespace sf::game
