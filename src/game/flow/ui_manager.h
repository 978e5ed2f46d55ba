#pragma once
// Menu panels and window tweens: slides the main and settings panels in, the level-complete
// window's buttons up, and can wipe every stored preference.
#include "platform/core/entity.h"
#include "platform/core/component.h"

namespace sf {

class RectTransform;

}  // namespace sf

namespace sf::game {

class UIManager : public Component {
    SF_COMPONENT(UIManager)
public:
    Ref<RectTransform> MainMenu;
    Ref<RectTransform> ConfigMenu;
    Ref<RectTransform> MissionCompleteButton;
    Ref<RectTransform> ExitButton;
    static void describe(ClassBuilder<UIManager>& c);

    void onStart() override;
    void onEnable() override;
    void onDisable() override;

    void showMissionComplete();
    void showWindow();
    void closeMainMenu();
    void DeleteAllPrefs();
};

}  // namespace sf::game
