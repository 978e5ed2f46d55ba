/*
 * Runs a capture dive from the drop to the flight home. Enabling starts PlayerCap, whose chained
 * tweens lower the enemy and then open the beam, while the routine itself only waits for the
 * timeout. A contact in onTriggerEnter cancels both and hands over to movePlayerCapture, which
 * pulls up a pooled copy of the ship and ends in resetPosition. HavePlayer decides which way home
 * is taken, and onDestroy lets the captured ship go. Tween callbacks hold Refs and test them
 * again, since the enemy or the ship may be gone by the time they run.
 */
#include "game/enemies/combat/capture_player.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/audio/sound_manager.h"
#include "game/enemies/combat/destroy_this.h"
#include "game/enemies/combat/enemy_fire.h"
#include "game/enemies/flight/attack_enabled.h"
#include "game/enemies/flight/move_attack.h"
#include "game/enemies/flight/move_to_start.h"
#include "game/player/double_ship_powerup.h"
#include "game/player/player_controller.h"
#include "game/player/super_powerup.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/engine/tweening.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/pool/pool.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"

namespace sf::game {

namespace {

constexpr float kBeamDepth = -1.05f;  // the height the enemy drops to
constexpr float kWhirlBelow = 1.1f;
constexpr float kDropSpeed = 4;
constexpr float kNoseDownTime = 0.26f;
constexpr float kReturnSpeed = 8;
constexpr float kReleaseSlide = 2;
constexpr Vec3 kReleaseFall{0, -9.4f, 0};
constexpr Vec3 kAboveScreen{0, 11, 0};

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

void traceEvent(const char* ev, const Entity& carrier) {
    if (trace::isOpen()) trace::emit({{"ev", ev}, {"carrier", carrier.name}});
}

// The trigger mode is set before the box is switched, so a box being enabled starts in the right
// mode.
void setCollider(Entity& e, bool on, bool trigger) {
    if (auto* box = e.getComponent<BoxCollider2D>()) {
        box->setTrigger(trigger);
        box->setEnabled(on);
    }
}

}  // namespace

void CapturePlayer::describe(ClassBuilder<CapturePlayer>& c) {
    c.field("playercaptured", &CapturePlayer::playercaptured)
        .field("SuperPlayercaptured", &CapturePlayer::SuperPlayercaptured)
        .field("capture_whirl", &CapturePlayer::capture_whirl)
        .field("moveAttack", &CapturePlayer::moveAttack)
        .field("waypoints", &CapturePlayer::waypoints);
    c.method("release", &CapturePlayer::release).method("resetPosition", &CapturePlayer::resetPosition);
    c.routine("PlayerCap", &CapturePlayer::PlayerCap).routine("movePlayerCapture", &CapturePlayer::movePlayerCapture);
}

void CapturePlayer::onCreate() {
    atk = entity().getComponentInParent<AttackEnabled>();
    playerc = PlayerController::current;
    moveToStart = getComponent<MoveToStart>();
    if (moveAttack.isNone()) moveAttack = getComponent<MoveAttack>();
    // Routines run while the component is off, so the beam can be made ahead of its first use.
    if (entity().name != "cache") startRoutine(readyWhirl(), "readyWhirl");
}

// The beam is built, closed, a frame after the enemy is: building it when the first capture
// starts would cost a busy attacking frame a whole template.
Routine CapturePlayer::readyWhirl() {
    co_await waitNextFrame();
    // A beam that placeWhirl made during the frame of waiting is kept, so the enemy never builds
    // two.
    if (!whirl.isNone() || capture_whirl.name.empty()) co_return;
    Entity& e = entity();
    Entity* w = world().instantiate(capture_whirl.name, e.position() + Vec3{0, -kWhirlBelow, 0}, Quat{}, &e);
    // The spare beam stays inactive because PlayerCap and onTriggerEnter take an active one to be
    // open.
    if (w) w->setActive(false);
    whirl = w;
}

// Falls back on the current controller when the one stored at creation is gone.
Entity* CapturePlayer::playerShip() const {
    PlayerController* p = playerc ? playerc.get() : PlayerController::current.get();
    return p ? &p->entity() : nullptr;
}

void CapturePlayer::onEnable() {
    Entity& e = entity();
    // Movement left from the flight before would pull against the drop, so it ends first.
    if (tweens().isTweening(target(e))) tweens().killTweensOf(target(e));
    // The name given here is the one onTriggerEnter uses to stop the routine, so the two must stay
    // equal. pcapenabled keeps a second attempt from starting until onDisable clears it.
    if (!pcapenabled) startRoutine(PlayerCap(), "PlayerCap");
    if (MoveToStart* home = moveToStart.get()) home->setEnabled(false);
}

void CapturePlayer::onDisable() {
    Entity& e = entity();
    if (Entity* w = whirl.get()) w->setActive(false);
    // Leaves the list untouched if the enemy is not in it.
    if (AttackEnabled* group = atk.get()) std::erase(group->divingAttackers, Ref<Entity>(e));
    if (MoveToStart* home = moveToStart.get()) {
        tweens().killTweensOf(target(e));
        pcapenabled = false;
        if (auto* gun = e.getComponent<enemyFire>()) gun->setEnabled(false);
        // A dying carrier has no formation to go back to.
        if (!e.isDestroying()) home->setEnabled(true);
    }
}

Routine CapturePlayer::PlayerCap() {
    pcapenabled = true;
    Entity& e = entity();
    // Detached from its parent, the enemy no longer moves along with it during the dive.
    e.setParent(nullptr);
    Ref<CapturePlayer> self = this;
    const float dx = rng().range(-0.1f, 0.1f);
    // The speed is in units per second, so this sidestep of at most 0.1 takes no more than 0.025 s
    // before the real drop begins.
    tweens().move(target(e), {dx, 0, 0}, kDropSpeed).setRelative().setSpeedBased().onComplete([self] {
        CapturePlayer* c = self.get();
        if (!c) return;
        Entity& me = c->entity();
        tweens().rotate(target(me), {0, 0, 180}, kNoseDownTime);
        Ref<CapturePlayer> again = c;
        // The turn and the drop run together; from y 2.95 the drop covers 4 units and takes 1 s.
        // The beam opens only when it completes, so it is placed below the final height.
        tweens().moveY(target(me), kBeamDepth, kDropSpeed).setSpeedBased().onComplete([again] {
            CapturePlayer* d = again.get();
            if (!d) return;
            tweens().rotate(target(d->entity()), {0, 0, 180}, kNoseDownTime);
            d->placeWhirl();
        });
    });
    // Counts from the start of the dive, not from the opening of the beam. A capture stops this
    // routine, so an open beam found here has caught nothing.
    co_await waitSeconds(kTimeout);
    if (Entity* w = whirl.get(); w && w->activeSelf()) {
        // Destroying the beam, rather than closing it, leaves a spent reference that hasWhirl
        // reports as no beam on offer.
        world().destroy(w);
        resetPosition();
    }
    co_await waitNextFrame();
}

void CapturePlayer::placeWhirl() {
    Entity& e = entity();
    const Vec3 at = e.position() + Vec3{0, -kWhirlBelow, 0};
    // The beam placed before is opened again rather than copied: a capture mid-dive makes no
    // entity.
    Entity* w = whirl.get();
    if (!w) w = world().instantiate(capture_whirl.name, at, Quat{}, nullptr);
    whirl = w;
    if (!w) return;
    w->setParent(&e);
    w->setPosition(at);
    // The enemy is upside down by now; setting the rotation after the parent keeps the beam
    // upright.
    w->setRotation(Quat{});
    w->setActive(true);
    // A capture switches this box off, so a reopened beam needs it on again.
    if (auto* box = w->getComponent<BoxCollider2D>()) box->setEnabled(true);
    // The beam opens with a flash: the player's warning.
    if (auto* look = w->getComponent<Animator>()) look->setTrigger("open");
}

void CapturePlayer::onTriggerEnter(Component& other) {
    // HavePlayer turns away further contacts once movePlayerCapture has begun.
    if (!enabled() || HavePlayer || other.entity().tag != "Player") return;
    PlayerController* p = playerc.get();
    // A shielded ship is not held by the beam, so it is not taken either: taking it would cost
    // nothing and leave a free second ship with the carrier.
    if (p && p->shields && p->shields->activeInHierarchy()) return;
    Entity& e = entity();
    Entity& ship = other.entity();
    if (Entity* w = whirl.get(); w && w->activeSelf())
        if (auto* box = w->getComponent<BoxCollider2D>()) box->setEnabled(false);
    if (AttackEnabled* group = atk.get()) group->timer = 5;
    playSound("player_cap");
    Entity* second = p ? p->player2.get() : nullptr;
    const bool dual = second && second->activeInHierarchy();
    // A single ship is drawn under the enemy; a dual ship is not moved, as it gives up its second
    // ship instead.
    if (!dual) tweens().moveX(target(ship), e.position().x, 0.5f);
    tweens().killTweensOf(target(e));
    // Without this the timeout could destroy the beam in the middle of the pull.
    stopRoutine("PlayerCap");
    traceEvent("capture", e);
    startRoutine(movePlayerCapture(), "movePlayerCapture");
    if (dual && p) {
        p->_Kill();
        // The swap comes in time because movePlayerCapture waits a quarter second before pullUp
        // reads the template. It also lasts until release, so respawnCaptured makes the same kind
        // of ship.
        playercaptured = SuperPlayercaptured;
    }
}

void CapturePlayer::pullUp(Entity& ship) {
    Entity& e = entity();
    ObjectPool* pool = world().service<ObjectPool>();
    Entity* held = pool && !playercaptured.empty() ? pool->spawn(playercaptured.name, ship.position()) : nullptr;
    capturedShip = held;
    if (!held) return;
    if (auto* body = held->getComponent<Rigidbody2D>()) body->setBodyType(BodyType::Kinematic);
    if (auto* super = held->getComponent<SuperPowerup>()) super->setEnabled(false);  // which removes it
    setCollider(*held, false, false);
    // Disabling the timer cancels its pending removal, which would otherwise take the ship away
    // while it is carried.
    if (auto* timer = held->getComponent<DestroyThis>()) timer->setEnabled(false);
    auto* shipSprite = ship.getComponent<SpriteRenderer>();
    // The look is copied only from a ship that is showing; otherwise the copy keeps its own
    // sprite.
    if (ship.activeInHierarchy() && shipSprite && shipSprite->enabled())
        if (auto* sprite = held->getComponent<SpriteRenderer>()) sprite->sprite = shipSprite->sprite;
    Ref<Entity> heldRef = held;
    Ref<Entity> carrier = &e;
    tweens().moveX(target(held), e.position().x, 0.1f).onComplete([heldRef, carrier] {
        Entity* h = heldRef.get();
        Entity* c = carrier.get();
        if (!h || !c) return;
        Ref<Entity> hr = h;
        tweens().moveY(target(h), c->position().y + 0.5f, 0.15f).onComplete([hr] {
            if (Entity* x = hr.get())
                if (auto* box = x->getComponent<BoxCollider2D>()) box->setEnabled(true);
        });
    });
}

// Counted from its start, the ship is pulled up at 0.25 s, the beam closes at 1.5 s, the player
// can move again at about 2.1 s, and the flight home starts at about 2.85 s. The player is frozen
// at the beginning, so each way through must give control back.
Routine CapturePlayer::movePlayerCapture() {
    HavePlayer = true;
    if (PlayerController* p = playerc.get()) p->canMove = false;
    co_await waitSeconds(0.25);
    Entity* ship = playerShip();
    if (ship) pullUp(*ship);
    Entity& e = entity();
    if (Entity* held = capturedShip.get()) {
        held->setRotation(held->rotation() * Quat::axisAngle({0, 0, 1}, 180));
        if (PlayerController* p = playerc.get()) p->_Capture();
        held->setParent(&e);
    } else if (PlayerController* p = playerc.get()) {
        // The player loses the ship even when no copy could be made.
        p->_Capture();
    }
    co_await waitSeconds(1.25);
    if (Entity* w = whirl.get()) w->setActive(false);
    co_await waitSeconds(0.5);
    Ref<CapturePlayer> self = this;
    if (Entity* held = capturedShip.get())
        tweens().moveY(target(held), e.position().y + 0.4f, 0.1f).onComplete([self] {
            if (CapturePlayer* c = self.get())
                if (PlayerController* p = c->playerc.get()) p->canMove = true;
        });
    co_await waitSeconds(0.7);
    if (Entity* held = capturedShip.get()) {
        tweens().moveY(target(held), e.position().y - 0.5f, 0.15f).onComplete([self] {
            if (CapturePlayer* c = self.get()) c->resetPosition();
        });
    } else {
        // The call home normally hangs on the held ship's tween, so with no ship it is made
        // directly.
        resetPosition();
    }
    // Covers the case without a held ship, where no tween gives control back.
    if (PlayerController* p = playerc.get(); p && p->entity().activeInHierarchy()) p->canMove = true;
    co_await waitNextFrame();
}

// Sends the enemy home in one of two ways. Empty-handed, it leaves through the bottom, reappears
// above the screen and turns upright; with a ship, it flies the waypoints. Both end by enabling
// MoveToStart, which onEnable had switched off.
void CapturePlayer::resetPosition() {
    Entity& e = entity();
    Ref<CapturePlayer> self = this;
    if (!HavePlayer) {
        tweens().moveY(target(e), -11, 1).onComplete([self] {
            CapturePlayer* c = self.get();
            if (!c) return;
            Entity& me = c->entity();
            me.setLocalPosition(kAboveScreen);
            tweens().rotate(target(me), {0, 0, -180}, 1);
            if (!me.activeInHierarchy()) return;
            if (MoveToStart* home = c->moveToStart.get()) {
                home->setEnabled(true);
                if (MoveAttack* dive = c->moveAttack.get()) dive->startRoutine(dive->SideWingOff(&me), "SideWingOff");
            }
        });
        return;
    }
    playSound("playercapture");
    // Because the path is speed-based, the 8 means units per second rather than a duration.
    tweens()
        .path(target(e), waypoints, kReturnSpeed, PathType::CatmullRom, PathMode::Sidescroller2D, 3)
        .setLockRotation(Axis::Z)
        .setLookAt(0.001f, {0, 0, 1}, {1, 0, 0})
        .setEase(Ease::Linear)
        .setSpeedBased()
        .onComplete([self] {
            CapturePlayer* c = self.get();
            if (!c) return;
            Entity& me = c->entity();
            if (MoveToStart* home = c->moveToStart.get()) home->setEnabled(true);
            if (auto* dive = me.getComponent<MoveAttack>()) dive->startRoutine(dive->SideWingOff(&me), "SideWingOff");
        });
}

void CapturePlayer::onDestroy() {
    if (PlayerController* p = playerc.get()) {
        // The carrier may die while movePlayerCapture has the player frozen, and its routines end
        // with it, so control is handed back here.
        p->canMove = true;
        p->fire = true;
    }
    if (HavePlayer && contains(entity().name, "e1")) release();
    stopAllRoutines();
}

void CapturePlayer::release() {
    if (AttackEnabled* group = atk.get()) group->setEnabled(false);
    Entity* held = capturedShip.get();
    // A ship still parented to a dying carrier would be destroyed with it, so a fresh one takes
    // its place.
    if (held && held->isChildOf(&entity()) && entity().isDestroying()) held = respawnCaptured(*held);
    if (held) {
        held->setParent(nullptr);
        held->setRotation(Quat{});
        traceEvent("release", entity());
        // A super ship gets its own component and returns here, without the slide and fall below.
        if (held->tag == "SuperPowerup" || contains(held->name, "ShipPowerup")) {
            if (!held->getComponent<SuperPowerup>()) held->addComponent<SuperPowerup>();
            prepPowerup();
            return;
        }
        Ref<Entity> ref = held;
        // From x 3 the slide to the middle takes 1.5 s; the fall to y -9.4 then takes 2 s, after
        // which the ship is removed.
        tweens().moveX(target(held), 0, kReleaseSlide).setSpeedBased().onComplete([ref] {
            Entity* h = ref.get();
            if (!h) return;
            Ref<Entity> r = h;
            tweens().move(target(h), kReleaseFall, 2).onComplete([r] {
                if (Entity* x = r.get()) ObjectPool::remove(x);
            });
        });
        // Runs at once rather than after the tweens, so the ship can be picked up while it still
        // slides.
        prepPowerup();
    }
    if (auto* box = getComponent<BoxCollider2D>()) box->setTrigger(true);
}

// The argument is the captured ship, not the carrier. A null result also empties capturedShip, so
// release has nothing to let go.
Entity* CapturePlayer::respawnCaptured(const Entity& dying) {
    // The carrier's whole tree goes at the end of this frame, components already switched off:
    // the ship lives on as a fresh one from the pool, in the same place and the same look.
    ObjectPool* pool = world().service<ObjectPool>();
    Entity* fresh = pool && !playercaptured.empty() ? pool->spawn(playercaptured.name, dying.position()) : nullptr;
    capturedShip = fresh;
    if (!fresh) return nullptr;
    auto* look = fresh->getComponent<SpriteRenderer>();
    for (const auto& c : dying.components())
        if (auto* old = componentAs<SpriteRenderer>(c.get()); old && look) look->sprite = old->sprite;
    return fresh;
}

void CapturePlayer::prepPowerup() {
    // Cleared before the checks, so the enemy counts as empty-handed even if the ship is gone.
    HavePlayer = false;
    Entity* held = capturedShip.get();
    if (!held || !held->activeInHierarchy()) return;
    // A carried ship is no pick-up; it becomes one only once let go.
    if (!contains(held->tag, "owerup")) held->tag = contains(held->name, "ShipPowerup") ? "SuperPowerup" : "powerup1";
    if (auto* pick = held->getComponent<DoubleShipPowerup>()) pick->setEnabled(true);
    setCollider(*held, true, true);
}

}  // namespace sf::game
