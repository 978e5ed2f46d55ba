/*
 * Replays the leader's trail at one marker per fixed step, so the wing keeps a short lag behind
 * it, and hands over once the leader is gone.
 */
#include "game/enemies/flight/dual_wing.h"

#include "game/enemies/bonus/bonus_path.h"
#include "game/enemies/flight/marker_manager.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace sf::game {

void DualWing::describe(ClassBuilder<DualWing>& c) { c.field("leader", &DualWing::leader); }

void DualWing::onCreate() {
    Entity* lead = leader.get();
    if (!lead) return;
    markM = lead->getComponent<MarkerManager>();
    // A leader without a trail gets one here, since fixedUpdate has nothing to follow otherwise.
    if (!markM) markM = lead->addComponent<MarkerManager>();
}

void DualWing::fixedUpdate() {
    if (!leader) {
        if (auto* path = getComponent<BonusPath>()) path->setEnabled(true);
        // Removing this follower leaves the bonus path as the one that moves the entity.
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
