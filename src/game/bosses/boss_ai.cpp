/*
 * Moves a boss through a self-restarting chain of routines and tweens, and switches its bullet
 * emitters in turn. boss() lunges and picks a centre, specMove() picks four dash spots, and
 * dashStep() links the dashes through tween callbacks until the last one starts boss() again. A
 * boss in state b3 glides to its perch in update() until a once-a-second check turns it to b1,
 * while b2 runs fodder_01() first. The centre move's callback sets the flag complete, which makes
 * a later pass of boss() do a vertical move and restart instead of dashing.
 */
#include "game/bosses/boss_ai.h"

#include <algorithm>
#include <cmath>

#include "game/audio/sound_manager.h"
#include "game/bosses/boss_health.h"
#include "game/enemies/flight/ease_names.h"
#include "game/flow/game_manager.h"
#include "game/player/player_controller.h"
#include "platform/bullets/bullet_pattern_emitter.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/engine/tweening.h"
#include "platform/render/sprite_renderer.h"

namespace sf::game {

namespace {

// Seconds for the move to a new centre, and also for the first move of the dash.
constexpr float kCentreMoveTime = 3;
constexpr float kRecentreTime = 3.25f;
constexpr float kLowY = 2.35f, kHighY = 4.8f;    // the band of the roaming centre
constexpr float kDashLowY = 1.95f, kDashHighY = 4.95f;
constexpr float kDashInset = 1;  // dash spots keep this far inside the side edges
constexpr float kPerchGlide = 2;

// Turns the position vector towards `to` by a share of the angle between them, and its length
// by the same share.
Vec3 slerpVector(Vec3 from, Vec3 to, float t) {
    t = std::clamp(t, 0.f, 1.f);
    const float la = from.length(), lb = to.length();
    // A vector of no length has no direction to turn and cannot be divided by its length below, so
    // the blend is a straight line.
    if (la < 1e-6f || lb < 1e-6f) return lerp(from, to, t);
    const Vec3 na = from / la, nb = to / lb;
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
    const float d = std::clamp(dot(na, nb), -1.f, 1.f);
    const Vec3 across = nb - na * d;
    if (across.length() < 1e-6f) return lerp(from, to, t);  // parallel or opposite
    // From (2, 0) to (0, 4) at t 0.5 the angle is 45 degrees and the length 3, which gives about
    // (2.12, 2.12).
    const float angle = std::acos(d) * t;
    return (na * std::cos(angle) + across.normalized() * std::sin(angle)) * lerp(la, lb, t);
}

// Draws points in the enclosing square until one falls inside the circle, which keeps the spread
// even; about 79 draws in 100 are kept.
Vec2 insideUnitCircle() {
    for (;;) {
        Vec2 p{rng().range(-1, 1), rng().range(-1, 1)};
        if (p.x * p.x + p.y * p.y <= 1) return p;
    }
}

}  // namespace

void BossAI::describe(ClassBuilder<BossAI>& c) {
    c.field("_mStates", &BossAI::_mStates)
        .field("bulletSourceSwapTimer", &BossAI::bulletSourceSwapTimer)
        .field("speed", &BossAI::speed)
        .field("waitTime", &BossAI::waitTime)
        .field("_random", &BossAI::_random)
        .field("EaseType1", &BossAI::EaseType1)
        .field("EaseType2", &BossAI::EaseType2)
        .field("SwitchBulletPatternVFX", &BossAI::SwitchBulletPatternVFX)
        .field("waypoints", &BossAI::waypoints);
    // The timers started in onStart() and cancelled in the wake check use two of these names as
    // strings, so a rename has to change both places.
    c.method("DisableShooting", &BossAI::DisableShooting)
        .method("swapBulletSource", &BossAI::swapBulletSource)
        .method("CheckBossActivateBoss", &BossAI::CheckBossActivateBoss);
    c.routine("boss", &BossAI::boss).routine("specMove", &BossAI::specMove).routine("fodder_01", &BossAI::fodder_01);
}

void BossAI::onStart() {
    if (_mStates == mState::b3) {
        originalPos = world().find("bossperch");
        if (!originalPos) log::error("BossAI: no entity named bossperch; the boss stays where it was placed");
    }
    player = world().findWithTag("Player");
    std::vector<BulletPatternEmitter*> found;
    entity().getComponents(found);
    bulletsources.assign(found.begin(), found.end());
    _fireState = fireSate::fire1;

    if (_mStates == mState::b2) startRoutine(fodder_01(), "fodder_01");
    else if (_mStates == mState::b1) startRoutine(boss(), "boss");

    playSound("boss_encounter");
    // The default has to be in place before the timer starts, as the value is both its first delay
    // and its period.
    if (bulletSourceSwapTimer == 0) bulletSourceSwapTimer = kDefaultSwapTimer;
    complete = false;
    invokeRepeating("swapBulletSource", bulletSourceSwapTimer, bulletSourceSwapTimer);
    entity().setAsLastSibling();
    if (speed == 0) speed = kDefaultSpeed;
    if (_mStates == mState::b3) invokeRepeating("CheckBossActivateBoss", 1, 1);
}

void BossAI::update() {
    if (_mStates != mState::b3) return;
    Entity* perch = originalPos.get();
    if (!perch) return;
    // This is a share of the remaining gap, not a fixed speed: at 60 frames a second t is about
    // 0.033, so the boss slows as it nears the perch. The turn is about the world origin, so the
    // path can bend.
    const float t = kPerchGlide * float(world().time().deltaTime);
    entity().setPosition(slerpVector(entity().position(), perch->position(), t));
}

// The tween callbacks capture this component, so its tweens must end with it; a dash callback that
// ran later would use a dead object.
void BossAI::onDestroy() {
    tweens().killTweensOf(target(entity()));
    cancelInvoke();
    stopAllRoutines();
}

// Does nothing for an index past the end or an emitter that is gone, so callers need not check.
void BossAI::setEmitter(size_t i, bool on) {
    if (i < bulletsources.size())
        if (BulletPatternEmitter* e = bulletsources[i].get()) e->setEnabled(on);
}

void BossAI::DisableShooting() {
    for (size_t i = 0; i < bulletsources.size(); ++i) setEmitter(i, false);
}

void BossAI::CheckBossActivateBoss() {
    escort_.clear();
    world().findAllWithTag("invaders", escort_);
    // Eleven invaders keep the boss on its perch and ten let it wake. In b1 it is already awake,
    // and going on would start the movement loop again.
    if ((_mStates == mState::b3 && int(escort_.size()) > kPerchedEscortLimit) || _mStates == mState::b1) return;
    // Leaving b3 also stops the glide in update(), which would otherwise pull against the tweens.
    _mStates = mState::b1;
    setEmitter(0, true);
    startRoutine(boss(), "boss");
    cancelInvoke("CheckBossActivateBoss");
    // From here boss() swaps the emitters at the start of each pass, so the timer is dropped.
    cancelInvoke("swapBulletSource");
}

// Silences every emitter, then switches on the one whose turn it is. The turn moves on even if
// nothing is switched on: off the perch, with two emitters and an effect set, the turns give
// emitter 0, emitter 1, then silence.
void BossAI::swapBulletSource() {
    DisableShooting();
    if (bulletsources.empty()) return;
    const bool withEffect = !SwitchBulletPatternVFX.empty();
    switch (_fireState) {
        case fireSate::fire1:
            if (withEffect) world().instantiate(SwitchBulletPatternVFX.name, entity().position(), Quat{}, &entity());
            if (_mStates != mState::b3) setEmitter(0, true);
            _fireState = fireSate::fire2;
            break;
        case fireSate::fire2:
            if (withEffect && bulletsources.size() >= 2) setEmitter(1, true);
            _fireState = fireSate::fire3;
            break;
        case fireSate::fire3:
            if (withEffect && bulletsources.size() >= 3) setEmitter(bulletsources.size() - 1, true);
            _fireState = fireSate::fire1;
            break;
    }
}

Routine BossAI::boss() {
    swapBulletSource();
    co_await waitSeconds(waitTime);

    PlayerController* pc = PlayerController::current.get();
    const SpriteRenderer* shipSprite = pc ? pc->getComponent<SpriteRenderer>() : nullptr;
    if (!(shipSprite && shipSprite->isVisible())) {
        if (!bulletsources.empty())
            if (BulletPatternEmitter* first = bulletsources[0].get()) first->resetPattern();
        if (bossHealth* health = getComponent<bossHealth>()) health->CheckDifficulty();
    }

    Entity& e = entity();
    // moveCenter still holds the centre picked on an earlier pass or in fodder_01(). About one
    // pass in ten flips the sign of its x.
    const float m = rng().value() > 0.9f ? -moveCenter.x : moveCenter.x;
    float aimX = 0;
    if (Entity* p = player.get()) aimX = p->childCount() > 0 ? p->child(0)->position().x : p->position().x;
    tweens().moveX(target(e), aimX + m, 1 + rng().value()).setRelative().setEase(Ease::InOutSine);
    if (pc) {
        const float left = pc->levelBounds.x;
        const float x = e.position().x;
        // With a left bound of -3 this reads x at least 3 or at most -3, so a boss at or past
        // either side is drawn back to the old centre's x.
        if (x >= -left || x <= left) tweens().moveX(target(e), moveCenter.x, kRecentreTime).setEase(EaseType1);
    }
    co_await waitSeconds(rng().range(0.25f, 0.75f));

    // An earlier centre move has ended, so this pass only moves up or down. Clearing the flag lets
    // the pass it starts pick a new centre.
    if (complete) {
        if (_random) tweens().moveY(target(e), rng().range(kLowY, kHighY), 1.5f).setEase(Ease::OutBack);
        else tweens().moveY(target(e), kHighY, 2.5f).setEase(Ease::InBack);
        co_await waitSeconds(waitTime);
        complete = false;
        startRoutine(boss(), "boss");
        co_await waitNextFrame();
        co_return;
    }
    moveCenter = {rng().range(-2, 2), rng().range(kLowY, kHighY), 0};
    tweens().move(target(e), moveCenter, kCentreMoveTime).setEase(EaseType1).onComplete([this] { complete = true; });
    // The ends are sorted because waitTime may lie on either side of 2: a waitTime of 1 waits 1 to
    // 2 seconds, and 5 waits 2 to 5. The centre move takes 3, so the dash can begin before it
    // ends.
    co_await waitSeconds(rng().range(std::min(waitTime, 2.f), std::max(waitTime, 2.f)));
    startRoutine(specMove(), "specMove");
    co_await waitNextFrame();
}

Routine BossAI::specMove() {
    const GameManager* gm = GameManager::current.get();
    const float bx = gm ? gm->levelBounds.x : 0;
    // A bound of -3 gives 2, so the spots fall between -2 and 2. With no game manager the reach is
    // 1.
    const float inner = std::abs(bx + kDashInset);
    for (Vec3* spot : {&spot1, &spot2, &spot3, &spot4})
        *spot = {rng().range(-inner, inner), rng().range(kDashLowY, kDashHighY), 0};
    tweens().move(target(entity()), spot1, kCentreMoveTime).setEase(EaseType1).onComplete([this] { dashStep(1); });
    co_await waitNextFrame();
}

// Each move's callback asks for the next step, so the spots are visited in the order 1, 3, 2, 4.
// Both ways out of the last step start boss() again; without that the movement loop would end
// here.
void BossAI::dashStep(int step) {
    const TweenTarget me = target(entity());
    switch (step) {
        case 1:
            playSound("laser");
            tweens().move(me, spot3, speed).setEase(EaseType1).onComplete([this] { dashStep(2); });
            return;
        case 2:
            playSound("bzzzz");
            tweens().move(me, spot2, speed).setEase(EaseType1).onComplete([this] { dashStep(3); });
            return;
        case 3:
            playSound("bzzzz");
            tweens().move(me, spot4, speed).setEase(EaseType1).onComplete([this] { dashStep(4); });
            return;
        default:
            playSound("bzzzz");
            if (waypoints.empty()) {
                startRoutine(boss(), "boss");
                return;
            }
            // Two yoyo loops fly the path out and back, and the next pass begins only after both.
            tweens()
                .path(me, waypoints, speed, PathType::CatmullRom, PathMode::Sidescroller2D, 2)
                .setSpeedBased()
                .setEase(EaseType2)
                .setLoops(2, LoopType::Yoyo)
                .onComplete([this] { startRoutine(boss(), "boss"); });
    }
}

// The swoop takes 7.5 to 8.5 seconds before boss() starts: 3, 1, three waits of 1, then 0.5 to
// 1.5.
Routine BossAI::fodder_01() {
    Entity& e = entity();
    if (_random) tweens().moveY(target(e), float(rng().intInclusive(5, 9)), 1.5f).setEase(Ease::OutBack);
    else tweens().moveY(target(e), 8, 3);
    co_await waitSeconds(3);
    const Vec2 c = insideUnitCircle();
    // The circle point widens the range, so x lies within 2.5 of the middle and y between 5.5 and
    // 7.5, above the band boss() roams.
    moveCenter = {rng().range(-1.5f, 1.5f) + c.x, c.y + 6.5f, 0};
    co_await waitSeconds(1);
    for (int i = 0; i < 3; ++i) {
        tweens().move(target(e), moveCenter, 2).setEase(Ease::InOutSine);
        co_await waitSeconds(1);
    }
    co_await waitSeconds(rng().range(0.5f, 1.5f));
    startRoutine(boss(), "boss");
    co_await waitNextFrame();
}

}  // namespace sf::game
