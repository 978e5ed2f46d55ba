#pragma once
// A health bar on the interface that follows a large enemy on screen, a little above its centre.
// The panel lives on the scene's second canvas; it shows and hides with the enemy.
#include <vector>

#include "platform/core/entity.h"

namespace sf {
class Canvas;
class Slider;
}  // namespace sf

namespace sf::game {

class enemieDamage;
class bossHealth;

class enemyUI : public Component {
    SF_COMPONENT(enemyUI)
public:
    Ref<game::enemieDamage> enemieDamage;
    Ref<game::bossHealth> bossHealth;
    std::vector<Ref<Canvas>> canvas;  // the scene's active canvases, in scene order
    TemplateRef healthTemplate;
    float healthPanelOffset = 0.35f;  // world units above the enemy
    Ref<Entity> healthPanel;
    Ref<Slider> healthSlider;
    float enemyHP = 0;

    static void describe(ClassBuilder<enemyUI>& c);

    void onStart() override;
    void lateUpdate() override;
    void onEnable() override { showPanel(true); }
    void onDisable() override { showPanel(false); }
    void onDestroy() override;

private:
    void showPanel(bool on);
};

}  // namespace sf::game
