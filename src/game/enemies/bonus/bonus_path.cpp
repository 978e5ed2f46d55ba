/*
 * Flies a bonus enemy along a path read from text resources and lets it shoot at one chosen
 * waypoint. onStart() collects the components and waypoints, then starts mt(), which launches the
 * tweens picked by seq1 to seq4. Those tweens call fireLaserONwaypoint() as waypoints pass, and
 * their completion switches off, destroys or hands over the flyer. Disabling or destroying the
 * component goes through stop(), which ends both the tweens and a routine still waiting to launch
 * them.
 */
#include "game/enemies/bonus/bonus_path.h"

#include "game/enemies/combat/destroy_this.h"
#include "game/enemies/combat/enemy_fire.h"
#include "game/enemies/combat/spawner.h"
#include "game/enemies/flight/attack_enabled.h"
#include "game/enemies/flight/path_resource.h"
#include "game/flow/game_manager.h"
#include "platform/core/fields.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/engine/tweening.h"
#include "platform/render/sprite_renderer.h"

namespace sf::game {

namespace {

constexpr int kFlyerSortingOrder = 5;
// Replaces a FireOnThisWayPoint of 0, so waypoint 0 itself cannot be chosen for firing.
constexpr int kDefaultFireWaypoint = 3;
constexpr int kSilentEvery = 3;           // every third flyer of a group never fires
// About 1 chance in 5000 at each shot.
constexpr float kStopFiringRoll = 0.9998f;  // a roll above this ends the flyer's firing
constexpr int kPathResolution = 3;
// Look ahead along the world forward axis with the world right axis as up: in the plane of play
// that aims the flyer's right side along its flight.
constexpr Vec3 kLookForward{0, 0, 1};
constexpr Vec3 kLookUp{1, 0, 0};

}  // namespace

void BonusPath::describe(ClassBuilder<BonusPath>& c) {
    c.field("loops", &BonusPath::loops)
        .field("speed", &BonusPath::speed)
        .field("seq1", &BonusPath::seq1)
        .field("seq2", &BonusPath::seq2)
        .field("seq3", &BonusPath::seq3)
        .field("seq4", &BonusPath::seq4)
        .field("PATHTYPE", &BonusPath::PATHTYPE)
        .field("xmlRawFile", &BonusPath::xmlRawFile)
        .field("waitTime", &BonusPath::waitTime)
        .field("canMove", &BonusPath::canMove)
        .field("EASETYPE1", &BonusPath::EASETYPE1)
        .field("EASETYPE3", &BonusPath::EASETYPE3)
        .field("isrelative", &BonusPath::isrelative)
        .field("FireOnThisWayPoint", &BonusPath::FireOnThisWayPoint);
    // onStart() starts the routine by this string alone, so the two must stay the same.
    c.routine("mt", &BonusPath::mt);
}

void BonusPath::onStart() {
    Entity& e = entity();
    enemyfire = e.getComponent<enemyFire>();
    if (auto* sprite = e.getComponent<SpriteRenderer>()) sprite->sortingOrder = kFlyerSortingOrder;
    dt = e.getComponent<DestroyThis>();
    // The third flight takes its path from the parent's Spawner and ignores the flyer's own
    // xmlRawFile; the other flights read every resource in their own list.
    if (seq3) {
        Spawner* spawner = e.parent() ? e.parent()->getComponent<Spawner>() : nullptr;
        if (spawner)
            if (const TextResource* res = pathResourceAt(spawner->xmlRawFile, spawner->xmlfiletouse, "BonusPath"))
                parseXmlFile(*res);
    } else if (!xmlRawFile.empty() && !xmlRawFile.front().name.empty()) {
        for (const TextResource& res : xmlRawFile) parseXmlFile(res);
    }
    attack = e.getComponentInParent<AttackEnabled>();
    startRoutine("mt");
}

// Hands the reader the flyer's x at this moment, so the flyer must be in its start position before
// onStart(). waypoints0, from initvlist, serves the first, third and fourth flights, and
// waypoints1 the second.
void BonusPath::parseXmlFile(const TextResource& res) {
    readBonusPath(res, entity().position().x, vlist, initvlist);
    waypoints1 = vlist;
    waypoints0 = initvlist;
}

Routine BonusPath::mt() {
    co_await waitEndOfFrame();
    if (!canMove) co_await waitSeconds(waitTime);
    Entity& e = entity();
    // The tween callbacks outlive this routine and perhaps the component, so they hold a Ref by
    // value and check it before use. fly itself borrows locals by reference and must not be kept
    // after mt() returns.
    Ref<BonusPath> self = this;
    auto fly = [&](const std::vector<Vec3>& points, PathType type, PathMode mode, float lookAhead, Ease ease) {
        return tweens()
            .path(target(e), points, speed, type, mode, kPathResolution)
            .setSpeedBased()
            .setEase(ease)
            .setLookAt(lookAhead, kLookForward, kLookUp)
            .setLockRotation(Axis::Z)
            .onWaypointChange([self](int index) {
                if (BonusPath* b = self.get()) b->fireLaserONwaypoint(index);
            });
    };
    // Ends by enabling DestroyThis if there is one, else by switching the flyer off. As in mt() of
    // bossMove, the flags do not exclude each other.
    if (seq1)
        fly(waypoints0, PathType::CatmullRom, PathMode::Sidescroller2D, 0.025f, EASETYPE1)
            .setLoops(loops, LoopType::Restart)
            .onComplete([self] {
                BonusPath* b = self.get();
                if (!b) return;
                if (DestroyThis* d = b->dt.get()) d->setEnabled(true);
                else b->entity().setActive(false);
            });
    if (seq2)
        fly(waypoints1, PathType::Linear, PathMode::TopDown2D, 0.01f, EASETYPE1)
            .setLoops(loops, LoopType::Restart)
            .onComplete([self] {
                if (BonusPath* b = self.get()) b->entity().setActive(false);
            });
    if (seq3)
        fly(waypoints0, PathType::CatmullRom, PathMode::TopDown2D, 0.01f, EASETYPE3)
            .setRelative(isrelative)
            .onComplete([self] {
                if (BonusPath* b = self.get()) b->world().destroy(&b->entity());
            });
    // Always relative, so the waypoints are offsets from where the flyer stands. Switching it off
    // leads to onDisable(), which kills this flyer's tweens; flyer and d are fetched beforehand so
    // that the last lines no longer need self.
    if (seq4)
        fly(waypoints0, PATHTYPE, PathMode::Sidescroller2D, 0.01f, EASETYPE1).setRelative().onComplete([self] {
            BonusPath* b = self.get();
            if (!b) return;
            Entity& flyer = b->entity();
            DestroyThis* d = b->dt.get();
            flyer.setActive(false);
            if (d) d->setEnabled(true);
            else flyer.world().destroy(&flyer);
        });
}

// Runs at every waypoint the tween reports, but shoots only in arcade mode, at the chosen waypoint
// and while the sprite is visible. A looping flight passes that waypoint again and so can shoot
// once per lap until fired is set.
void BonusPath::fireLaserONwaypoint(int waypointIndex) {
    enemyFire* gun = enemyfire.get();
    if (!gun) return;
    if (FireOnThisWayPoint == 0) FireOnThisWayPoint = kDefaultFireWaypoint;
    GameManager* gm = GameManager::current.get();
    if (!gm || !gm->arcade) return;
    // Siblings 0, 3, 6 and so on lose their gun at the first waypoint reported, whichever one is
    // set for firing.
    if (entity().siblingIndex() % kSilentEvery == 0) {
        gun->setEnabled(false);
        return;
    }
    auto* sprite = getComponent<SpriteRenderer>();
    if (fired || waypointIndex != FireOnThisWayPoint || !sprite || !sprite->isVisible()) return;
    if (!gun->enabled()) gun->setEnabled(true);
    // Set before the shot, yet this shot still goes out; only later ones are held back.
    if (rng().range(0, 1) > kStopFiringRoll) fired = true;
    gun->singleShot();
}

void BonusPath::stop() {
    tweens().killTweensOf(target(entity()));
    stopAllRoutines();
}

void BonusPath::onDisable() {
    // The sprite is left alone while the entity is being torn down. Otherwise the order goes back
    // from 5 to 0, undoing what onStart() set.
    if (!entity().isDestroying())
        if (auto* sprite = getComponent<SpriteRenderer>()) sprite->sortingOrder = 0;
    stop();
}

void BonusPath::onDestroy() { stop(); }

}  // namespace sf::game
