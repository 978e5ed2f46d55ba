/*
 * Flies an enemy in along a path read from a resource, then draws it onto its formation spot every
 * fixed step. onStart finds the spot, scales the speed, reads the path into vlist and starts
 * diveIn; when that flight completes it sets letMove, which lets fixedUpdate call tomove. Bonus
 * flyers and discarded entrants branch off inside diveIn and end switched off or destroyed. Later
 * this component and MoveAttack take turns: onEnable ends the dive and attaches the enemy to
 * initParent again, while onDisable stops its tweens and wakes the attack group. Tween callbacks
 * hold a Ref and test it, since the enemy may be gone when they run.
 */
#include "game/enemies/flight/move_to_start.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "game/audio/sound_manager.h"
#include "game/enemies/bonus/bonus_points.h"
#include "game/enemies/combat/enemie_damage.h"
#include "game/enemies/combat/capture_player.h"
#include "game/enemies/combat/enemy_fire.h"
#include "game/enemies/flight/attack_enabled.h"
#include "game/enemies/flight/homing.h"
#include "game/enemies/flight/move_attack.h"
#include "game/enemies/flight/path_resource.h"
#include "game/flow/game_manager.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/engine/tweening.h"
#include "platform/render/sprite_renderer.h"

namespace sf::game {

namespace {

constexpr float kArcadeSpeedFactor = 3.25f;
constexpr float kClassicSpeedFactor = 5.25f;
constexpr float kSlowestSpeed = 4;     // entry speeds at or below this are raised...
constexpr float kRaisedSpeed = 4.125f;  // ...to this
// Seconds loaded into timer by onEnable; they run down only while tomove is being called, so the
// entry flight does not use them up.
constexpr float kDiveInReadyDelay = 3.75f;
constexpr float kReadyDelay = 2.75f;
// Path tweens look ahead along the world forward axis with the world right axis as up; in the
// plane of play that aims the enemy's right side along its flight.
constexpr Vec3 kLookForward{0, 0, 1};
constexpr Vec3 kLookUp{1, 0, 0};
constexpr int kPathResolution = 3;
// The flight off the field of an entrant that is not staying, for each half of the field: shared
// by every entrant rather than copied into each.
const std::vector<Vec3> kDiscardRight{{1.306877f, 0.6411318f, 0}, {1.892438f, -1.01796f, 0},
                                      {2.478f, 0.153164f, 0},     {0.8189087f, 1.251091f, 0},
                                      {-0.05943358f, -0.7739757f, 0}, {2.502398f, -4.946102f, 0}};
// The right-hand points with x negated; a change to one list needs the same change in the other.
const std::vector<Vec3> kDiscardLeft{{-1.306877f, 0.6411318f, 0}, {-1.892438f, -1.01796f, 0},
                                     {-2.478f, 0.153164f, 0},     {-0.8189087f, 1.251091f, 0},
                                     {0.05943358f, -0.7739757f, 0}, {-2.502398f, -4.946102f, 0}};

bool contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// Without a game manager the classic factor applies.
bool arcadeMode() {
    GameManager* gm = GameManager::current.get();
    return gm && gm->arcade;
}

// Being speed based, the tween takes its duration from the path's length: 10 units at speed 5 last
// 2 seconds. The tween is returned so that callers can attach their own callbacks.
PathTween flyPath(Entity& e, std::span<const Vec3> points, float speed, float lookAhead) {
    return tweens()
        .path(target(e), points, speed, PathType::CatmullRom, PathMode::Sidescroller2D, kPathResolution)
        .setSpeedBased()
        .setEase(Ease::Linear)
        .setLookAt(lookAhead, kLookForward, kLookUp)
        .setLockRotation(Axis::Z);
}

}  // namespace

void MoveToStart::describe(ClassBuilder<MoveToStart>& c) {
    c.field("_mStates", &MoveToStart::_mStates)
        .field("initParent", &MoveToStart::initParent)
        .field("originalPos", &MoveToStart::originalPos)
        .field("EaseType", &MoveToStart::EaseType)
        .field("waypoints", &MoveToStart::waypoints)
        .field("candive", &MoveToStart::candive)
        .field("dive", &MoveToStart::dive)
        .field("catmull", &MoveToStart::catmull)
        .field("speed", &MoveToStart::speed)
        .field("waitTime", &MoveToStart::waitTime)
        .field("xmlRawFile", &MoveToStart::xmlRawFile)
        .field("xmlFileToUse", &MoveToStart::xmlFileToUse)
        .field("norandombonuspath", &MoveToStart::norandombonuspath);
    c.routine("diveIn", &MoveToStart::diveIn);
}

void MoveToStart::onCreate() {
    current = this;
    Entity& e = entity();
    moveAttack = e.getComponent<MoveAttack>();
    EnemyFire = e.getComponent<enemyFire>();
    enemyDamage = e.getComponent<enemieDamage>();
    // An entity named "cache" stops here, so its atk and capturePlayer stay null.
    if (isCache()) return;
    if (contains(e.name, "e1")) capturePlayer = e.getComponent<CapturePlayer>();
    // Taken from the parent at creation and kept, so the group can still be reached while a diver
    // is detached from it.
    if (Entity* parent = e.parent()) atk = parent->getComponent<AttackEnabled>();
}

// The order matters: the spot is needed by parseXML as the end of the path, and the speed must be
// scaled before diveIn applies its minimum.
void MoveToStart::onStart() {
    if (isCache()) return;
    candive = false;
    if (_mStates == mState::diveIn) findMySpot();
    speed *= arcadeMode() ? kArcadeSpeedFactor : kClassicSpeedFactor;
    // Until this is recorded, onEnable skips the attaching and amilast.
    initParent = entity().parent();
    parseXML();
    startRoutine(diveIn(), "diveIn");
    // onEnable sets this flag, so it is cleared again here; otherwise homing would kill the entry
    // flight's tween.
    letMove = false;
    if (!dive) {
        candive = true;
        if (atk) atk->canDive = true;
        letMove = true;
    } else if (_mStates != mState::bonus && atk) {
        // One flag for the whole group: cleared as an entry begins and set again when an entry
        // flight completes.
        atk->canDive = false;
    }
}

// Pairs enemy and spot by position among their siblings: the enemy at index 2 gets the formation's
// child 2. It must therefore run while the enemy is still in its place under the group. With no
// spot found, the path gets no end point and tomove does not move the enemy.
void MoveToStart::findMySpot() {
    Entity* formation = world().findWithTag("initFormation");
    const int index = entity().siblingIndex();
    originalPos = formation ? formation->child(size_t(index)) : nullptr;
    if (!originalPos)
        log::info(fmt::format("MoveToStart on \"{}\": no formation spot {} under an entity tagged initFormation",
                              entity().name, index));
}

void MoveToStart::parseXML() {
    if (_mStates != mState::diveIn && _mStates != mState::diveDiscard) return;
    if (xmlRawFile.empty() || xmlRawFile.front().name.empty()) return;
    std::optional<Vec2> spot;
    // Only an enemy that stays has its path extended to its spot; a discarded one gets just the
    // document's points.
    if (_mStates == mState::diveIn && originalPos) spot = originalPos->position().xy();
    // Mirrors by the current x, so the enemy must still be at its starting place: at x below 0 a
    // point (2, 3) is read as (-2, 3). Points are appended, and if no resource can be read vlist
    // stays as it was.
    readEntryPath(xmlRawFile, xmlFileToUse, entity().position().x, spot, vlist);
}

Routine MoveToStart::diveIn() {
    // A content speed of 1 becomes 3.25 in arcade mode and is raised to 4.125; in classic mode it
    // becomes 5.25 and is kept.
    if (speed <= kSlowestSpeed) speed = kRaisedSpeed;
    co_await waitSeconds(waitTime);
    Ref<MoveToStart> self = this;
    if (_mStates == mState::diveIn && catmull) {
        playSound("bzzzz");
        // Completion hands the enemy over to homing and lets the group dive.
        flyPath(entity(), vlist, speed, 0.025f).onComplete([self] {
            MoveToStart* m = self.get();
            if (!m) return;
            m->candive = true;
            m->letMove = true;
            m->dive = false;
            if (m->atk) m->atk->canDive = true;
        });
    } else if (_mStates == mState::bonus) {
        playSound("bzzzz");
        // Bounces to height 0.05 first; the bonus path starts from wherever this ends.
        tweens().moveY(target(entity()), 0.05f, 5).setSpeedBased().setEase(Ease::InOutBounce).onComplete([self] {
            if (MoveToStart* m = self.get()) m->bonusPath();
        });
    } else if (_mStates == mState::diveDiscard) {
        playSound("bzzzz");
        flyPath(entity(), vlist, speed, 0.001f).onWaypointChange([self](int index) {
            if (MoveToStart* m = self.get()) m->discardOnWaypoint(index);
        });
    }
    co_await waitNextFrame();
}

void MoveToStart::discardOnWaypoint(int waypointIndex) {
    // The other waypoints are ignored, so the flight off the field is started at one point of the
    // entry path.
    if (waypointIndex != 4) return;
    const auto& path = entity().localPosition().x > 0 ? kDiscardRight : kDiscardLeft;
    // The entry tween runs on underneath; the one started last governs the position.
    Ref<Entity> self = &entity();
    flyPath(entity(), path, speed, 0.001f).onComplete([self] {
        Entity* e = self.get();
        if (!e) return;
        // The entry tween may still be running on this entity, so it is stopped before the entity
        // goes.
        tweens().killTweensOf(target(e));
        e->world().destroy(e);
    });
}

void MoveToStart::bonusPath() {
    const std::vector<Vec3>* points = &waypoints;
    if (!norandombonuspath) {
        Entity* parent = entity().parent();
        bonusPoints* group = parent ? parent->getComponent<bonusPoints>() : nullptr;
        if (!group) return;  // the path belongs to the bonus group; without one the flyer stays put
        points = &group->RandomWaypointPick;
    }
    Ref<Entity> self = &entity();
    // The path is relative: from (0, 0.05), a point (1, 2) leads to (1, 2.05). It runs in real
    // time, so a changed time scale does not slow it.
    tweens()
        .path(target(entity()), *points, speed, PathType::CatmullRom, PathMode::Sidescroller2D, kPathResolution)
        .setSpeedBased()
        .setEase(EaseType)
        .setLookAt(0.0125f, kLookForward, kLookUp)
        .setLockRotation(Axis::Z)
        .setRelative()
        .setRealTime()
        .onComplete([self] {
            if (Entity* e = self.get()) e->setActive(false);
        });
}

// The wait is tested before it is lowered, so homing starts on the step after it runs out. With
// 0.03 left and steps of 0.02 it goes to 0.01, then -0.01, and tomove runs on the third step.
void MoveToStart::fixedUpdate() {
    if (letMove && waitTime <= 0) tomove();
    if (waitTime > 0) waitTime -= float(world().time().deltaTime);
}

void MoveToStart::tomove() {
    const float dt = float(world().time().deltaTime);
    if (timer > 0) timer -= dt;
    if (_mStates == mState::bonus || !originalPos) return;
    Entity& e = entity();
    // Every step, so homing also cancels whatever another part starts on an enemy at home.
    tweens().killTweensOf(target(e));
    // Covers a fraction of the remaining way each step: speed 5.25 with a step of 0.02 gives
    // 0.105, so the approach slows near the spot. The cap at 1 prevents overshooting on a long
    // step.
    e.setPosition(slerpPoint(e.position(), originalPos->position(), std::min(speed * dt, 1.0f)));
    e.setRotation(Quat{});
}

bool MoveToStart::CheckCanAttack() const {
    auto* sprite = getComponent<SpriteRenderer>();
    return timer <= 0 && sprite && sprite->isVisible();
}

// onEnable attaches the enemy first, so the child count includes it: the limit of 3 means at most
// two others.
void MoveToStart::amilast() {
    if (_mStates == mState::bonus || !initParent || initParent->childCount() > 3) return;
    if (!contains(entity().name, "e4")) return;
    if (rng().range(0, 1) > 0.8f && enemyDamage) enemyDamage->startRoutine("onHit");
}

void MoveToStart::onEnable() {
    Entity& e = entity();
    timer = _mStates == mState::diveIn ? kDiveInReadyDelay : kReadyDelay;
    moveAttack = e.getComponent<MoveAttack>();
    // Must happen before _triggered is cleared and homing resumes, as the two components would
    // otherwise both move the enemy.
    if (moveAttack && moveAttack->enabled()) moveAttack->setEnabled(false);  // ends a dive
    e.setRotation(Quat{});
    if (contains(e.name, "e1") && capturePlayer) capturePlayer->setEnabled(false);
    if (auto* sprite = e.getComponent<SpriteRenderer>()) sprite->sortingOrder = 0;
    if (initParent && _mStates != mState::bonus) {
        e.setParent(initParent.get());
        amilast();
    }
    letMove = true;
    if (_mStates != mState::bonus && moveAttack) moveAttack->_triggered = false;
}

// Tweens are killed by entity, whoever started them. A dive must therefore start its tweens after
// this component is switched off, not before.
void MoveToStart::stopEverything() {
    tweens().killTweensOf(target(entity()));
    cancelInvoke();
    stopAllRoutines();
}

void MoveToStart::onDisable() {
    stopEverything();
    Entity& e = entity();
    // A diver is drawn above the enemies still in formation.
    if (auto* sprite = e.getComponent<SpriteRenderer>()) sprite->sortingOrder = 1;
    // The parent is read at this moment, so an enemy already detached does not wake the group.
    if (Entity* parent = e.parent(); parent && !contains(parent->name, "bonus") && atk) atk->setEnabled(true);
    if (EnemyFire) EnemyFire->setEnabled(false);
}

void MoveToStart::onDestroy() {
    stopEverything();
    // The spot is given up together with its enemy, except for a bonus flyer.
    if (originalPos && _mStates != mState::bonus) world().destroy(originalPos.get());
}

}  // namespace sf::game
