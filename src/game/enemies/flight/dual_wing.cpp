#include "game/enemies/flight/dual_wing.h"

#include "game/enemies/combat/named_component.h"
#include "game/enemies/flight/marker_manager.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace sf::game {

void DualWing::describe(ClassBuilder<DualWing>& c) { c.field("leader", &DualWing::leader); }

void DualWing::onCreate() {
    Entity* lead = leader.get();
    if (!lead) return;
    markM = lead->getComponent<MarkerManager>();
    if (!markM) markM = lead->addComponent<MarkerManager>();
}

void DualWing::fixedUpdate() {
    if (!leader) {
        // The bonus path belongs to the bonus stage, which may not be part of the build.
        if (Component* path = componentNamed(entity(), "BonusPath")) path->setEnabled(true);
        world().destroy(this);
        return;
    }
    MarkerManager* markers = markM.get();
    if (!markers || markers->markerList.empty()) return;
    const MarkerManager::Marker oldest = markers->markerList.front();
    entity().setPosition(oldest.position + kOffset);
    entity().setRotation(oldest.rotation);
    markers->removeOldest();
}

}  // namespace sf::game
