// What an enemy's death pays: the bonus-stage count, the score and its pop-up, the drops, the
// special-bonus marker, and the reward of a bonus group whose last enemy goes.
#include "game/audio/sound_manager.h"
#include "game/enemies/bonus/bonus_points.h"
#include "game/enemies/combat/enemie_damage.h"
#include "game/enemies/combat/explosion_fit.h"
#include "game/enemies/combat/named_component.h"
#include "game/flow/score_manager.h"
#include "game/player/bonus_point_spawn_manager.h"
#include "game/player/special_points_vfx.h"
#include "game/player/super_powerup.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/pool/pool.h"

namespace sf::game {

namespace {

constexpr float kCloseRange = 3.75f;  // kills this near the ship score double
// Zero-based and inclusive, so the first 35 children of a parent can show the marker; later ones
// still get spawnBonus.
constexpr int kLastMarkedSibling = 34;
constexpr int kBonusGroupMultiplier = 3;

bool contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

void addScore(int points) {
    if (scoreManager* score = scoreManager::current.get()) score->updateScore(points);
}

// Null when the world has no pool or the template is empty, so callers have to accept a missing
// entity.
Entity* spawnPooled(World& w, const TemplateRef& t, Vec3 at) {
    ObjectPool* pool = w.service<ObjectPool>();
    if (!pool || t.empty()) return nullptr;
    return pool->spawn(t.name, at, Quat{});
}

// A points pop-up from the pick-up registry at the scene root; null without one.
Entity* popUp(World& w, size_t entry, Vec3 at) {
    bonusPointSpawnManager* pickups = bonusPointSpawnManager::current.get();
    if (!pickups || entry >= pickups->PointsTextPopUp.size()) return nullptr;
    return spawnPooled(w, pickups->PointsTextPopUp[entry], at);
}

void setBonusToGive(Entity* popup, int points) {
    if (!popup) return;
    if (auto* vfx = popup->getComponent<specialPointsVFX>()) vfx->bonus_to_give = points;
}

}  // namespace

// The position is copied first and the removal comes last, because the explosion fit, the bonus
// drop and the range test all need the enemy still in place.
void enemieDamage::kill() {
    Entity& e = entity();
    const Vec3 at = e.position();
    if (bonusPointsHitRecord) bonusPointsHitRecord->_numHits++;
    fitExplosion(spawnPooled(world(), explosionEffect, at), e);
    if (e.tag == "invaders" && contains(e.name, "e4") && spawnBonus)
        if (bonusPointSpawnManager* pickups = bonusPointSpawnManager::current.get()) pickups->spawnBonus(e);
    // Without a ship, dist keeps its previous value, and the range test below works with that.
    if (Entity* ship = player.get()) dist = distance(ship->position(), at);

    // The limit itself counts as close: with scorePoint 50, a kill at 3.75 units pays 100 and one
    // at 3.8 pays 50.
    const bool close = dist <= kCloseRange;
    addScore(close ? 2 * scorePoint : scorePoint);
    // An "e1" killed while _triggered is false gets a pop-up chosen by range alone. Every other
    // kill uses entry 6, which has to be told its points.
    if (!_triggered && contains(e.name, "e1")) {
        popUp(world(), close ? 1 : 0, at);
    } else {
        setBonusToGive(popUp(world(), 6, at), scorePoint);
    }
    _triggered = true;

    // A pooled enemy goes back for reuse; one made outside the pool has nowhere to return to and
    // is destroyed.
    if (ObjectPool::isPooled(&e)) ObjectPool::remove(&e);
    else world().destroy(&e);
}

// spawnBonus is set after the quarter-second wait, so a kill during the wait does not drop the
// bonus on account of this call.
Routine enemieDamage::onHit() {
    GivePowerup();
    co_await waitSeconds(0.25);
    playSound("specialPowerup");
    spawnBonus = true;
    bonusPointSpawnManager* pickups = bonusPointSpawnManager::current.get();
    if (entity().siblingIndex() <= kLastMarkedSibling && pickups && !pickups->setSpecial.empty())
        world().instantiate(pickups->setSpecial.name, entity().position(), Quat{}, &entity());
}

void enemieDamage::onDestroy() {
    Entity& e = entity();
    // The enemy still counts among its parent's children while it is being destroyed, so a count
    // of 1 means it is the last of its group.
    if (bonus && e.parent() && e.parent()->childCount() == 1) checkIfGroupISBonus();
    if (Component* watcher = componentNamed(e, "OffScreenDestroyer")) world().destroy(watcher);
}

// The parent is used without a null check; onDestroy has made sure there is one before calling.
void enemieDamage::checkIfGroupISBonus() {
    const auto& t = world().time();
    if (float(t.time) <= nextFire) return;
    nextFire = float(t.deltaTime) + fireRate;
    // Paid before the group is looked up, so a parent without bonusPoints still earns it:
    // scorePoint 50 gives 150.
    scorePointsBonus(kBonusGroupMultiplier);

    Entity& e = entity();
    Entity* group = e.parent();
    auto* bonusGroup = group->getComponent<bonusPoints>();
    if (!bonusGroup) return;
    const Vec3 at = e.position();
    if (Entity* drop = spawnPooled(world(), bonusGroup->powerup, at)) {
        playSound("powerup");
        drop->tag = "powerup1";
        // The drop is brought to life here: a dynamic body so that physics moves it, an enabled
        // collider so that it can be touched, and its timer running.
        if (auto* body = drop->getComponent<Rigidbody2D>()) body->setBodyType(BodyType::Dynamic);
        if (auto* box = drop->getComponent<BoxCollider2D>()) box->setEnabled(true);
        if (Component* timer = componentNamed(*drop, "DestroyThis")) timer->setEnabled(true);
        // A drop reused from the pool may still carry the component from an earlier use, so it is
        // added only when absent.
        if ((contains(drop->name, "SuperPowerup") || contains(drop->name, "ShipPowerup")) &&
            !drop->getComponent<SuperPowerup>())
            drop->addComponent<SuperPowerup>();
    }
    spawnPooled(world(), explosionEffect, at);
    // Last, because this enemy is a child of the group and goes with it.
    world().destroy(group);
}

// The points and the pop-up depend on a score manager; the sound plays either way.
void enemieDamage::scorePointsBonus(int multiplier) {
    const int points = multiplier * scorePoint;
    if (scoreManager* score = scoreManager::current.get()) {
        score->updateScore(points);
        setBonusToGive(popUp(world(), 1, entity().position()), points);
    }
    playSound("bonus_points_extra");
}

}  // namespace sf::game
