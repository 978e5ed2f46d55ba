#pragma once
// The registry of bonus and pop-up templates, and where a bonus appears.
#include <vector>

#include "platform/core/component.h"

namespace sf::game {

class bonusPointSpawnManager : public Component {
    SF_COMPONENT(bonusPointSpawnManager)
public:
    static inline Ref<bonusPointSpawnManager> current;
    std::vector<TemplateRef> bonusPointGo;
    std::vector<TemplateRef> PointsTextPopUp;
    std::vector<TemplateRef> powerups;
    TemplateRef setSpecial;
    static void describe(ClassBuilder<bonusPointSpawnManager>& c);
    void onCreate() override;
    void spawnBonus(Entity& at);
};

}  // namespace sf::game
