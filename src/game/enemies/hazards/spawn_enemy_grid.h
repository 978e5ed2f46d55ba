#pragma once
// Fills a 15 by 15 unit grid under itself with copies of one template.
#include "platform/core/component.h"

namespace sf::game {

class spawnEnemyGrid : public Component {
    SF_COMPONENT(spawnEnemyGrid)
public:
    TemplateRef enemy;
    static void describe(ClassBuilder<spawnEnemyGrid>& c);
    void onStart() override;
};

}  // namespace sf::game
