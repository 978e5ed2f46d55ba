/*
 * Keeps a wing on its leader's trail and decides at each fixed step how the following ends. While
 * the leader has a trail, the wing's own dive and homing are off and its placement comes from the
 * markers. Each way out switches this component off, and onDisable then readies the wing's
 * MoveAttack for its next dive. The wings of one leader share one marker queue, so who removes a
 * marker matters.
 */
#include "game/enemies/flight/follow_side_wing.h"

#include <algorithm>

#include "game/enemies/flight/marker_manager.h"
#include "game/enemies/flight/move_attack.h"
#include "game/enemies/flight/move_to_start.h"
#include "platform/core/fields.h"

namespace sf::game {

namespace {
bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }
}  // namespace

void FollowSideWing::describe(ClassBuilder<FollowSideWing>& c) { c.field("leader", &FollowSideWing::leader); }

FollowSideWing* FollowSideWing::of(const Entity& wing) {
    auto* f = wing.getComponent<FollowSideWing>();
    return f && f->enabled() ? f : nullptr;
}

FollowSideWing& FollowSideWing::attach(Entity& wing, Entity* lead) {
    auto* f = wing.getComponent<FollowSideWing>();
    if (!f) f = wing.addComponent<FollowSideWing>();
    f->leader = lead;
    // Forgets the trail of an earlier leader; follow() fetches the new one.
    f->markM = nullptr;
    f->setEnabled(true);
    return *f;
}

void FollowSideWing::onCreate() {
    moveAttack = getComponent<MoveAttack>();
    moveToStart = getComponent<MoveToStart>();
}

void FollowSideWing::fixedUpdate() {
    Entity* lead = leader.get();
    if (!lead) {
        MoveAtk();
        return;
    }
    if (lead->getComponent<MarkerManager>()) {
        follow();
    } else if (MoveAttack* dive = moveAttack.get(); dive && entity().activeInHierarchy()) {
        // MoveAttack::onEnable starts a group flight only while this flag is clear.
        dive->_triggered = false;
        MoveAtk();
        return;
    }
    // Checked after follow(), which switches the wing's homing off; in the other order the wing
    // would not start for home.
    auto* leaderHome = lead->getComponent<MoveToStart>();
    if (leaderHome && leaderHome->enabled()) {
        if (MoveToStart* home = moveToStart.get()) home->setEnabled(true);
        setEnabled(false);
    }
}

void FollowSideWing::MoveAtk() {
    if (MoveAttack* dive = moveAttack.get()) {
        // The disable resets the dive state and cleans up; the last enable starts a dive of its own.
        dive->setEnabled(true);
        dive->setEnabled(false);
        dive->setEnabled(true);
    }
    setEnabled(false);
}

void FollowSideWing::follow() {
    Entity* lead = leader.get();
    if (!lead || !lead->activeInHierarchy()) return;
    if (MoveAttack* dive = moveAttack.get()) dive->setEnabled(false);
    if (MoveToStart* home = moveToStart.get()) home->setEnabled(false);
    markM = lead->getComponent<MarkerManager>();
    MarkerManager* markers = markM.get();
    if (!markers || markers->markerList.empty()) return;
    Entity& e = entity();
    const MarkerManager::Marker oldest = markers->markerList.front();
    e.setRotation(oldest.rotation);
    const int s = e.siblingIndex();
    auto* leadDive = lead->getComponent<MoveAttack>();
    // An empty list to refer to when the leader has no MoveAttack, so that neither case copies a
    // list.
    static const SmallList<Ref<Entity>> kNone;
    const SmallList<Ref<Entity>>& wings = leadDive ? leadDive->flySideWing : kNone;
    const Ref<Entity> self = &e;
    if (contains(lead->name, "e1")) {
        if (wings.size() > 0 && wings[0] == self) {
            // With sibling index 3 the first wing sits at x +0.335 and the second at x -0.365 from
            // the marker.
            e.setPosition(oldest.position + firstWingOffset(s));
            // With a second wing present the marker is left for it to use and remove; alone, the
            // first wing removes it, or it would replay the same marker for ever.
            if (wings.size() < 2 || !wings[1]) markers->removeOldest();
        } else if (wings.size() > 1 && wings[1] == self) {
            e.setPosition(oldest.position + secondWingOffset(s));
            markers->removeOldest();
        }
    }
    if (contains(lead->name, "e4") && !wings.empty()) {
        e.setPosition(oldest.position + secondWingOffset(s));
        markers->removeOldest();
    }
}

void FollowSideWing::onDisable() {
    // MoveAttack::onEnable begins a dive only from this state.
    if (MoveAttack* dive = moveAttack.get()) dive->_mStates = MoveAttack::mState::diveAttack;
}

}  // namespace sf::game
