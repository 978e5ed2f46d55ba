#pragma once
// The health and drops of a rock: player and enemy shots wear it down with a white flash and a
// knock, and when it breaks it may leave a power-up and debris behind.
#include "platform/core/entity.h"
#include "platform/render/sprite_renderer.h"

namespace sf::game {

class EnemyHP : public Component {
    SF_COMPONENT(EnemyHP)
public:
    int hp = 0;  // 13 to 18 when unset
    TemplateRef dropTemplate;
    TemplateRef explosion;
    TemplateRef RandomDebris;  // debris, or a pick-up
    float RandomDebrisPCT = 0;  // the debris comes when a roll exceeds this
    Material matwhite = Material::WhiteFlash;
    Material matdef = Material::Default;
    Ref<SpriteRenderer> rend;

    static void describe(ClassBuilder<EnemyHP>& c);

    void onStart() override;
    void onTriggerEnter(Component& other) override;
    void onBecameInvisible() override;

    void descreaseHP();

private:
    Routine flash();
    void spawnPickup(const std::string& templatePath, bool onlyIfPowerup);
};

}  // namespace sf::game
