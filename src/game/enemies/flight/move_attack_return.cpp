// The second half of the dive: the return home, the component's disable and destroy, and the
// group flight of leaders and their side wings.
#include <algorithm>

#include "game/enemies/combat/capture_player.h"
#include "game/enemies/combat/enemy_fire.h"
#include "game/enemies/combat/off_screen_destroyer.h"
#include "game/enemies/flight/attack_enabled.h"
#include "game/enemies/flight/follow_side_wing.h"
#include "game/enemies/flight/marker_manager.h"
#include "game/enemies/flight/move_attack.h"
#include "game/enemies/flight/move_to_start.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/engine/tweening.h"
#include "platform/render/sprite_renderer.h"

namespace sf::game {

namespace {

// A local position, so it is relative to the parent while the enemy has one and to the world once
// it is detached.
constexpr Vec3 kAboveScreen{0, 11, 0};
constexpr float kReturnTurn = 0.25f;

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Removes each entry that refers to the enemy, so a second call, or one for an enemy that was not
// listed, changes nothing.
void unlist(AttackEnabled* group, const Entity& e) {
    if (!group) return;
    std::erase(group->divingAttackers, Ref<Entity>(e));
}

}  // namespace

// Depends on its order: old tweens are killed before the turn starts, or the turn would be killed
// with them and homeComing would not run. An enemy whose beam has HavePlayer set turns where it
// is; others jump to kAboveScreen first.
void MoveAttack::_resetPosition(Entity* go) {
    if (!go) return;
    // Saved here and put back at the end, so a nested return does not clear the mark of the outer
    // one.
    const bool wasReturning = returning_;
    returning_ = true;
    tweens().killTweensOf(target(go));
    auto* beam = go->getComponent<CapturePlayer>();
    if (!(beam && beam->HavePlayer)) go->setLocalPosition(kAboveScreen);
    unlist(atk.get(), *go);
    attacking = false;
    if (game::enemyFire* gun = enemyFire.get()) gun->setEnabled(false);
    Ref<MoveAttack> self = this;
    tweens().rotate(target(go), -go->forward(), kReturnTurn).onComplete([self] {
        if (MoveAttack* m = self.get()) m->homeComing();
    });
    if (visible()) attackPattern();
    // onDisable lowers the same count, so the test keeps it from going below zero.
    if (AttackEnabled* group = atk.get(); group && group->diving > 0) --group->diving;
    // Kept on the enemy once added: a watch ended on screen is switched on again, not re-added.
    if (auto* watch = go->getComponent<OffScreenDestroyer>()) watch->setEnabled(true);
    else go->addComponent<OffScreenDestroyer>();
    returning_ = wasReturning;
}

void MoveAttack::homeComing() {
    Entity& e = entity();
    MoveToStart* home = moveToStart.get();
    if (home && home->initParent) e.setParent(home->initParent.get());
    _triggered = false;
    if (e.getComponent<MarkerManager>()) startRoutine(SideWingOff(&e), "SideWingOff");
    // Goes last: MoveToStart::onEnable switches this component off, and onDisable then stops its
    // routines and resets the dive.
    if (home) home->setEnabled(true);
}

// Sends home the wings that are active and still following, then the leader. The leader is held as
// a Ref and looked up again after the wait, because it may be gone by then; _resetPosition accepts
// null.
Routine MoveAttack::SideWingOff(Entity* go) {
    Ref<Entity> leader = go;
    for (const Ref<Entity>& w : flySideWing) {
        Entity* wing = w.get();
        if (!wing || !wing->activeInHierarchy()) continue;
        auto* follow = FollowSideWing::of(*wing);
        if (!follow || !follow->isActiveAndEnabled()) continue;
        if (auto* dive = wing->getComponent<MoveAttack>()) dive->_triggered = false;
        // Following ends before homing begins, so the two are not enabled together.
        follow->setEnabled(false);
        if (auto* home = wing->getComponent<MoveToStart>()) home->setEnabled(true);
    }
    _resetPosition(leader.get());
    co_await waitEndOfFrame();
    if (Entity* e = leader.get())
        if (contains(e->name, "e1") || contains(e->name, "e4")) cleanUpSideWing();
}

// Switches following off and no more: homing is not started here, and flySideWing keeps its
// entries.
void MoveAttack::cleanUpSideWing() {
    log::info("CLEAN UP");
    if (!getComponent<MarkerManager>() || flySideWing.empty()) return;
    for (const Ref<Entity>& w : flySideWing)
        if (Entity* wing = w.get())
            if (auto* follow = FollowSideWing::of(*wing)) follow->setEnabled(false);
}

// The argument must not be null. An "e4" may pick up one wing here, while an "e1" takes the wings
// already in flySideWing.
void MoveAttack::GroupFlight(Entity* go) {
    Entity& lead = *go;
    AttackEnabled* group = atk.get();
    // Index 1 is read below, so the list needs at least two entries.
    if (contains(lead.name, "e4") && flySideWing.empty() && group && group->_invaders_e4.size() > 1) {
        Entity* w = group->_invaders_e4[1].get();
        auto* wingDive = w ? w->getComponent<MoveAttack>() : nullptr;
        if (w && !FollowSideWing::of(*w) && !(wingDive && wingDive->isActiveAndEnabled())) {
            flySideWing.push_back(w);
            if (wingDive && !wingDive->enabled()) {
                // The second entry may be the lead itself, which is then given no leader to
                // follow.
                FollowSideWing::attach(*w, w != &lead ? &lead : nullptr);
                wingDive->_triggered = true;
                w->setParent(nullptr);
            }
        }
    }
    if (contains(lead.name, "e1")) {
        for (const Ref<Entity>& ref : flySideWing) {
            Entity* w = ref.get();
            auto* wingDive = w ? w->getComponent<MoveAttack>() : nullptr;
            if (!wingDive || wingDive->enabled()) continue;
            wingDive->_mStates = mState::groupFlight;
            FollowSideWing::attach(*w, &lead);
            wingDive->setEnabled(false);
            // Must come before the wing is detached, because MoveToStart::onDisable looks at the
            // parent to decide whether to enable the attack group. Left on, homing would pull the
            // wing to its formation spot and kill its tweens every fixed step.
            if (auto* home = w->getComponent<MoveToStart>()) home->setEnabled(false);
            w->setParent(nullptr);
        }
    }
    // homeComing takes the MarkerManager as the sign that there are side wings to release.
    if (!lead.getComponent<MarkerManager>() && !FollowSideWing::of(lead) && !flySideWing.empty() &&
        !(contains(lead.name, "e2") && contains(lead.name, "e3")))
        lead.addComponent<MarkerManager>();
    _triggered = true;
}

void MoveAttack::onDisable() {
    _mStates = mState::diveAttack;
    Entity& e = entity();
    AttackEnabled* group = atk.get();
    unlist(group, e);
    // An enemy that is inactive in the hierarchy has only its state reset and its listing removed;
    // the dive count and routines are left alone.
    if (e.activeInHierarchy()) {
        attacking = false;
        if (group && group->diving > 0) --group->diving;
        // Called after the unlisting and the lowered count, so the group's lists are already up to
        // date.
        if (group) group->checkList();
        stopAllRoutines();
        vlist.clear();
        _triggered = false;
    }
    if (contains(e.name, "e1") || contains(e.name, "e4"))
        if (auto* markers = e.getComponent<MarkerManager>()) markers->ClearMarkerList();
}

void MoveAttack::onDestroy() {
    tweens().killTweensOf(target(entity()));
    cancelInvoke();
    stopAllRoutines();
    if (entity().name != "cache") unlist(atk.get(), entity());
}

}  // namespace sf::game
