/*
 * Flies an enemy's dive as a chain of tweens, each started by the completion of the one before.
 * Enabling the component is the trigger: it stops what was running, loads the dive path if needed,
 * counts the diver in its group, and lets attackPattern choose between a capture, a special attack
 * and three dive types by level and chance. Afterwards a lone leader may turn its dive into a
 * group flight. The chains end by sending the enemy home, through _resetPosition or by enabling
 * MoveToStart. The group's diver count and capture permission are shared by all its enemies.
 */
#include "game/enemies/flight/move_attack.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "game/audio/sound_manager.h"
#include "game/enemies/combat/capture_player.h"
#include "game/enemies/combat/enemy_fire.h"
#include "game/enemies/flight/attack_enabled.h"
#include "game/enemies/flight/marker_manager.h"
#include "game/enemies/flight/move_to_start.h"
#include "game/enemies/flight/path_resource.h"
#include "game/flow/game_manager.h"
#include "game/player/bonus_point_spawn_manager.h"
#include "game/player/player_controller.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/engine/tweening.h"
#include "platform/render/sprite_renderer.h"

namespace sf::game {

namespace {

// Dive tweens look ahead along the world forward axis with the world right axis as up.
constexpr Vec3 kLookForward{0, 0, 1};
constexpr Vec3 kLookUp{1, 0, 0};
constexpr int kDiveResolution = 2;
constexpr float kPlungeY = -8;
constexpr float kPlungeTime = 0.4f;
constexpr float kTurnTime = 0.25f;
// A diver at or below this height holds its waypoint shots.
constexpr float kNoFireBelow = 1.25f;
constexpr float kCaptureAbove = 1;

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }
// Without a game manager the level is 0, for which attackPattern picks attackType1.
int levelNow() { return GameManager::current ? GameManager::current->level : 0; }
bool arcadeNow() { return GameManager::current && GameManager::current->arcade; }

// The loop before a dive, relative to where it starts, for a diver on each half of the field:
// shared by every diver rather than copied into each.
const std::vector<Vec3> kSetupLeft{{0.9819373f, 1, 0}, {0.9752415f, 2, 0}, {-0.008436799f, 2, 0}, {0.00004327297f, 1, 0}};
const std::vector<Vec3> kSetupRight{{-0.9819373f, 1, 0}, {-0.9752415f, 2, 0}, {0.008436799f, 2, 0}, {-0.00004327297f, 1, 0}};
}  // namespace

void MoveAttack::describe(ClassBuilder<MoveAttack>& c) {
    c.field("_mStates", &MoveAttack::_mStates)
        .field("EASETYPE1", &MoveAttack::EASETYPE1)
        .field("EASETYPE2", &MoveAttack::EASETYPE2)
        .field("flySideWing", &MoveAttack::flySideWing)
        .field("_triggered", &MoveAttack::_triggered)
        .field("specialBulletAttack", &MoveAttack::specialBulletAttack);
    c.method("attackPattern", &MoveAttack::attackPattern)
        .method("_resetPosition", &MoveAttack::_resetPosition)
        .method("cleanUpSideWing", &MoveAttack::cleanUpSideWing);
    c.routine("SideWingOff", &MoveAttack::SideWingOff);
}

// Such an entity takes no group at creation, so it neither loads a dive path nor counts as a
// diver.
bool MoveAttack::isCache() const { return contains(entity().name, "cache"); }

void MoveAttack::onCreate() {
    current = this;
    Entity& e = entity();
    enemyFire = e.getComponent<game::enemyFire>();
    moveToStart = e.getComponent<MoveToStart>();
    if (isCache()) return;
    // Taken while the enemy is still a child of its group; moveAtk detaches it, and the parent
    // could not be asked after that.
    if (Entity* parent = e.parent()) atk = parent->getComponent<AttackEnabled>();
    // Room for the longest dive path and its end point, so that a first dive mid-fight does not
    // grow the lists; a destroyed wave's room serves the next one's.
    constexpr size_t kDivePoints = 16;
    vlist.reserve(kDivePoints);
    waypoints.reserve(kDivePoints);
}

void MoveAttack::onStart() {
    rend = getComponent<SpriteRenderer>();
    _triggered = false;
    // Despite the name this is a speed in units per second, because the dive tweens are speed
    // based.
    pathDuration = 5.25f;
}

// Pins the scale every frame, so a change made elsewhere lasts until the next update at most.
void MoveAttack::update() { entity().setLocalScale({1, 1, 1}); }

bool MoveAttack::visible() const {
    // The first dive starts before the first frame has fetched the sprite.
    const SpriteRenderer* sprite = rend ? rend.get() : getComponent<SpriteRenderer>();
    // An enemy without a sprite counts as not visible and so skips the set-up loop in attackType1
    // outside arcade.
    return sprite && sprite->isVisible();
}

// May return null when there is neither a current player nor a tagged entity; callers check.
Entity* MoveAttack::ship() const {
    if (PlayerController* p = PlayerController::current.get()) return &p->entity();
    return world().findWithTag("Player");
}

void MoveAttack::fire() {
    if (game::enemyFire* gun = enemyFire.get()) gun->fireLaser();
}

void MoveAttack::onEnable() {
    Entity& e = entity();
    // Tweens and routines left from an earlier flight would pull the enemy against the new one.
    tweens().killTweensOf(target(e));
    stopAllRoutines();
    auto* markers = e.getComponent<MarkerManager>();
    // Wings must not replay placements from before this flight.
    if (markers) markers->ClearMarkerList();
    if (e.name != "cache" && _mStates == mState::diveAttack) {
        // The path is read once, for the x of the first dive, and reused later. If no path could
        // be read the list stays empty and the next enabling tries again.
        if (vlist.empty()) initAttackVector();
        // Must come before moveAtk, which can set attacking; a dive already under way is not
        // counted twice.
        if (!attacking && atk) ++atk->diving;
        moveAtk();
        const bool leads = contains(e.name, "e1") || contains(e.name, "e4");
        // Decided after moveAtk, because attackType1 returns at once in any state but diveAttack.
        // The count includes this enemy: the first leader to dive raises it from 0 to 1 and leads
        // a group, while one that raises it to 2 dives alone.
        if (leads && atk && atk->diving <= 1) _mStates = mState::groupFlight;
        else if (_mStates != mState::groupFlight) _mStates = mState::diveAttack;
    }
    if (_mStates == mState::groupFlight && !_triggered) GroupFlight(&e);
}

void MoveAttack::initAttackVector() {
    AttackEnabled* group = atk.get();
    if (!group) return;
    const TextResource* res = pathResourceAt(group->divePaths(), group->xmlFileToUse, "MoveAttack");
    if (!res) return;
    readDivePath(*res, entity().position().x, vlist);
    waypoints = vlist;
}

void MoveAttack::moveAtk() {
    attackPattern();
    playSound("MoveSound");
    // Detached, the diver is no longer carried along by the group's own movement.
    entity().setParent(nullptr);
    if (game::enemyFire* gun = enemyFire.get()) gun->setEnabled(true);
    // Homing would write the position at the same time as the dive tweens.
    if (MoveToStart* m = moveToStart.get()) m->setEnabled(false);
}

void MoveAttack::attackPattern() {
    Entity& e = entity();
    const int level = levelNow();
    const bool arcade = arcadeNow();
    const bool e2ore3 = contains(e.name, "e2") || contains(e.name, "e3");
    const float r = rng().range(0.15f, 0.35f);
    const float v = rng().value();
    // With r between 0.15 and 0.35, level 10 puts the threshold between 0.49 and 0.69, so about
    // 41% of these rolls turn into a special attack.
    if (v > r + 0.35f - 0.001f * float(level) && level > 4 && e2ore3 && !attacking && arcade) {
        attackSpecial();
        return;
    }
    if (contains(e.name, "e3") && rng().value() > 0.995f && !attacking) BonusAttack();
    if (!attacking) {
        auto* beam = e.getComponent<CapturePlayer>();
        AttackEnabled* group = atk.get();
        if (contains(e.name, "e1") && group && group->canCapture && beam && !beam->enabled() && !beam->HavePlayer &&
            beam->hasWhirl() && e.position().y > kCaptureAbove && rng().value() > 0.26f) {
            // Clearing the permission at once keeps another diver of the group from starting a
            // capture on it.
            group->canCapture = false;
            beam->setEnabled(true);
            return;
        }
        _triggered = false;
        attacking = true;
    }
    const int doloops = rng().intInclusive(0, 1);
    // Multiples of five are tested first, so level 10 gets attackType3 although it is even; level
    // 4 gets attackType2, level 3 attackType1.
    if (level > 0 && level % 5 == 0) attackType3();
    else if (level > 0 && level % 2 == 0) attackType2();
    else attackType1(doloops);
}

namespace {

PathTween diveTween(Entity& e, std::span<const Vec3> points, float speed, float lookAhead, Ease ease) {
    return tweens()
        .path(target(e), points, speed, PathType::CatmullRom, PathMode::Sidescroller2D, kDiveResolution)
        .setSpeedBased()
        .setEase(ease)
        .setLookAt(lookAhead, kLookForward, kLookUp);
}

// A tween callback that runs `step` on the diver only while the diver is still there.
template <class F>
auto onDiver(MoveAttack* diver, F step) {
    // Holds a Ref instead of the raw pointer, since the diver can be destroyed while its tween
    // runs; the step is then skipped and the chain ends. Taking any arguments lets it serve both
    // waypoint callbacks, which pass an index, and completions, which pass none.
    return [self = Ref<MoveAttack>(diver), step](auto... args) {
        if (MoveAttack* m = self.get()) std::invoke(step, *m, args...);
    };
}

}  // namespace

void MoveAttack::attackType1(int doloops) {
    // A group flight brings its own movement, so this dive leaves it alone.
    if (_mStates != mState::diveAttack) return;
    Entity& e = entity();
    auto* beam = e.getComponent<CapturePlayer>();
    // A return already under way is not started again from inside it: the two would call each
    // other without end while the sprite stays visible.
    if (beam && beam->enabled() && !beam->HavePlayer && !returning_) _resetPosition(&e);
    const std::vector<Vec3>& loop = setupFor(e.position().x);
    const auto fireAt = onDiver(this, &MoveAttack::fireLaserONwaypoint);
    const auto thenPlunge = onDiver(this, &MoveAttack::plunge);
    const bool sharp = visible();
    if (arcadeNow() && levelNow() % 2 == 0) {
        tweens().killTweensOf(target(e));
        if (!sharp) {
            PathTween a = diveTween(e, loop, pathDuration, 0.025f, EASETYPE1).setRelative().onWaypointChange(fireAt);
            PathTween b = diveTween(e, waypoints, pathDuration, 0.025f, EASETYPE2).onWaypointChange(fireAt);
            tweens().sequence().append(a).append(b).appendCallback(thenPlunge).setLoops(doloops).setRealTime();
            return;
        }
        loopThenDive(loop, true);
        return;
    }
    // An enemy that is not visible goes straight onto the dive path, without the set-up loop.
    if (!sharp) {
        tweens().killTweensOf(target(e));
        diveTween(e, waypoints, pathDuration, 0.025f, EASETYPE1).onWaypointChange(fireAt).onComplete(thenPlunge);
        return;
    }
    loopThenDive(loop, false);
}

// The dive of a visible enemy: the set-up loop from where it is, the dive path (on real time in
// boss mode's even levels), then the plunge.
const std::vector<Vec3>& MoveAttack::setupFor(float x) { return x < 0 ? kSetupLeft : kSetupRight; }

void MoveAttack::loopThenDive(const std::vector<Vec3>& loop, bool realTime) {
    diveTween(entity(), loop, pathDuration, 0.015f, EASETYPE1)
        .setRelative()
        .onWaypointChange(onDiver(this, &MoveAttack::fireLaserONwaypoint))
        .onComplete(onDiver(this, [realTime](MoveAttack& m) {
            // Built only when the loop completes, so the path begins where the loop has left the
            // diver.
            PathTween path = diveTween(m.entity(), m.waypoints, m.pathDuration, 0.015f, m.EASETYPE2);
            if (realTime) path.setRealTime();
            path.onWaypointChange(onDiver(&m, &MoveAttack::fireLaserONwaypoint)).onComplete(onDiver(&m, &MoveAttack::plunge));
        }));
}

void MoveAttack::plunge() {
    Entity& e = entity();
    if (!visible()) e.setRotation(Quat::axisAngle({0, 0, 1}, 180));
    // A fixed time, not a speed: the drop takes 0.4 s from whatever height the path ends at.
    tweens().moveY(target(e), kPlungeY, kPlungeTime).onComplete(onDiver(this, [](MoveAttack& m) {
        m._resetPosition(&m.entity());
    }));
}

void MoveAttack::attackType2() {
    Entity& e = entity();
    e.setParent(nullptr);
    player = ship();
    // Aims 5 units below the ship, or below the diver itself when there is no ship. With the ship
    // at y -4 the target is -9, so a dive from y 3 covers 12 units, about 2.4 s at speed 5.
    const float floor = player ? player->position().y - 5 : e.position().y - 5;
    tweens().rotate(target(e), {0, 0, 180}, kTurnTime);
    tweens().moveY(target(e), floor, 5).setSpeedBased().setEase(Ease::InBack).onComplete(onDiver(this, [](MoveAttack& m) {
        m._resetPosition(&m.entity());
    }));
}

void MoveAttack::attackType3() {
    Entity& e = entity();
    const Vec3 at = e.position();
    const float sign = at.x < 0 ? -1.0f : 1.0f;
    // Kept in a member and refilled, because the second tween reads it after this method has
    // returned.
    sweep_.clear();
    for (Vec3 p : kSweep) sweep_.push_back({p.x * sign, p.y, 0});
    sweep_.push_back({at.x * sign, at.y, 0});
    const std::vector<Vec3>& loop = setupFor(at.x);
    e.setParent(nullptr);
    player = ship();
    tweens().rotate(target(e), {0, 0, 180}, kTurnTime);
    const auto fireAt = onDiver(this, &MoveAttack::fireLaserONwaypoint);
    diveTween(e, loop, pathDuration, 0.015f, EASETYPE1)
        .setRelative()
        .onWaypointChange(fireAt)
        .onComplete(onDiver(this, [](MoveAttack& m) {
            diveTween(m.entity(), m.sweep_, m.pathDuration, 0.015f, m.EASETYPE1)
                .onWaypointChange(onDiver(&m, &MoveAttack::fireLaserONwaypoint))
                .onComplete(onDiver(&m, [](MoveAttack& n) {
                    // This dive goes home directly, without _resetPosition.
                    if (MoveToStart* home = n.moveToStart.get()) home->setEnabled(true);
                }));
        }));
}

void MoveAttack::attackSpecial() {
    // Set here because attackPattern returns before its own assignment when it picks this attack.
    attacking = true;
    Entity& e = entity();
    diveTween(e, setupFor(e.position().x), pathDuration, 0.025f, EASETYPE1).setRelative().onComplete(onDiver(this, [](MoveAttack& m) {
        Entity& me = m.entity();
        tweens().rotate(target(me), {0, 0, 180}, 0.1f).setEase(Ease::InOutQuad);
        tweens().moveY(target(me), 1.5f, 8.25f).setSpeedBased().setEase(Ease::InSine).onComplete(onDiver(&m, [](MoveAttack& n) {
            Entity& ne = n.entity();
            // Without a bullet template nothing is spawned, but the hold and the drop still
            // follow.
            if (!n.specialBulletAttack.name.empty())
                n.world().instantiate(n.specialBulletAttack.name, ne.position(), Quat{}, &ne);
            // Hold still for a moment before the drop.
            tweens().moveX(target(ne), ne.position().x, 0.75f).onComplete(onDiver(&n, [](MoveAttack& o) {
                tweens().moveY(target(o.entity()), -7.1f, 6.5f).setSpeedBased().setEase(Ease::InSine).onComplete(
                    onDiver(&o, [](MoveAttack& p) { p._resetPosition(&p.entity()); }));
            }));
        }));
    }));
}

void MoveAttack::BonusAttack() {
    Entity& e = entity();
    // The caller does not test for arcade, so outside it this roll has no effect.
    if (!arcadeNow() || !contains(e.name, "e3")) return;
    playSound("specialPowerup");
    // One kill in four fires an extra shot before the usual one.
    if (rng().value() < 0.25f) fire();
    fire();
    if (bonusPointSpawnManager* bonus = bonusPointSpawnManager::current.get())
        if (!bonus->bonusPointGo.empty()) world().instantiate(bonus->bonusPointGo.back().name, e.position(), Quat{});
    // Comes last, since the shots and the bonus drop still need the enemy and its position.
    world().destroy(&e);
}

void MoveAttack::fireLaserONwaypoint(int waypointIndex) {
    if (!enemyFire || entity().position().y <= kNoFireBelow) return;
    const float u = rng().value();
    // Outside arcade one roll in ten blocks the shot, so waypoint 1 fires with a chance of 0.9 x
    // 0.9 = 81%, against 90% in arcade.
    if (!(!arcadeNow() && u > 0.9f))
        if (rng().value() < 0.9f && waypointIndex == 1) fire();
    // From level 6 on, waypoint 0 adds a shot in about one case in five.
    if (rng().value() > 0.8f && levelNow() > 5 && waypointIndex == 0) fire();
}

}  // namespace sf::game
