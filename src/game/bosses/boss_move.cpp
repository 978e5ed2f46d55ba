/*
 * Flies an enemy along a path with tweens, with the flags seq1, seq2 and seq3 choosing the flight.
 * onStart() loads the waypoints and then starts mt(), which launches the chosen tweens. The first
 * two flights end in settle(), which parks the enemy and enables the attack component found in its
 * parents. The third ends in _bossMove(), whose routine boss_0() hovers, shoots and starts mt()
 * again, so that flight repeats.
 */
#include "game/bosses/boss_move.h"

#include "game/enemies/flight/attack_enabled.h"
#include "game/enemies/flight/path_resource.h"
#include "platform/core/fields.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/engine/tweening.h"
#include "platform/render/animator.h"

namespace sf::game {

namespace {
// Multiplies the speed of the first flight: a duration of 4 units per second is flown at 6.9.
constexpr float kSeq1TimeScale = 1.725f;
// Three yoyo loops run out, back and out again, so the hover begins from the far end of the path.
constexpr int kSeq3Loops = 3;
constexpr float kTurnTime = 1;
}  // namespace

void bossMove::describe(ClassBuilder<bossMove>& c) {
    c.field("xmlRawFile", &bossMove::xmlRawFile)
        .field("xmlFileToUse", &bossMove::xmlFileToUse)
        .field("waypoints2", &bossMove::waypoints2)
        .field("duration", &bossMove::duration)
        .field("seq1", &bossMove::seq1)
        .field("seq2", &bossMove::seq2)
        .field("seq3", &bossMove::seq3)
        .field("rot", &bossMove::rot)
        .field("waitTime", &bossMove::waitTime)
        .field("canMove", &bossMove::canMove)
        .field("loopCount", &bossMove::loopCount)
        .field("alternateFire", &bossMove::alternateFire)
        .field("formationPoint", &bossMove::formationPoint);
    c.method("_bossMove", &bossMove::_bossMove);
    c.routine("mt", &bossMove::mt).routine("boss_0", &bossMove::boss_0);
}

void bossMove::onStart() {
    if (!xmlRawFile.empty() && !xmlRawFile.front().name.empty())
        if (const TextResource* res = pathResourceAt(xmlRawFile, xmlFileToUse, "bossMove")) {
            // The path must be read before mt() starts below, because the first two flights use
            // waypoints1 only.
            readBossPath(*res, vlist);
            waypoints1 = vlist;
        }
    attack = entity().getComponentInParent<AttackEnabled>();
    _animator = getComponent<Animator>();
    if (rot) tweens().rotate(target(entity()), {0, 360, 0}, 10, RotateMode::Fast);
    startRoutine(mt(), "mt");
}

// Returns as soon as the tweens are launched; what follows hangs on their completion callbacks.
// The three flags are tested separately, so setting more than one starts competing tweens on the
// same entity.
Routine bossMove::mt() {
    if (!canMove) co_await waitSeconds(waitTime);
    const TweenTarget me = target(entity());
    if (seq1)
        tweens()
            .path(me, waypoints1, duration, PathType::CatmullRom, PathMode::Sidescroller2D, 3)
            .setSpeedBased()
            .setLockRotation(Axis::Z)
            .setLookAt(0.01f, {0, 0, 1}, {1, 0, 0})
            .setEase(Ease::Linear)
            .setTimeScale(kSeq1TimeScale)
            .onComplete([this] { settle(); });
    if (seq2)
        tweens()
            .path(me, waypoints1, duration, PathType::Linear, PathMode::Sidescroller2D, 3)
            .setSpeedBased()
            .setLockRotation(Axis::Z)
            .setLookAt(0.01f, {0, 0, 1}, {1, 0, 0})
            .setEase(Ease::Linear)
            .onComplete([this] { settle(); });
    if (seq3)
        tweens().move(me, kHoverStart, 4).onComplete([this] {
            // Decided by whether the list has entries, not by whether a path was read from it. The
            // choice also sets the loop count: 3 for resources, loopCount for waypoints2. The
            // speed is a quarter of duration, so 8 gives 2 units per second.
            const bool fromResources = !xmlRawFile.empty();
            tweens()
                .path(target(entity()), fromResources ? waypoints1 : waypoints2, duration * 0.25f, PathType::Linear,
                      PathMode::TopDown2D, 1)
                .setSpeedBased()
                .setEase(Ease::Linear)
                .setLoops(fromResources ? kSeq3Loops : loopCount, LoopType::Yoyo)
                .onComplete([this] { _bossMove(); });
        });
    co_return;
}

// Without a formation point the flight simply ends with the entity switched off. Otherwise the
// zero-length move puts it on the spot at once while the turn upright takes 1 s.
void bossMove::settle() {
    Entity* spot = formationPoint.get();
    if (!spot) {
        entity().setActive(false);
        return;
    }
    tweens().rotate(target(entity()), {0, 0, 0}, kTurnTime);
    tweens().move(target(entity()), spot->position(), 0);
    if (AttackEnabled* a = attack.get()) a->setEnabled(true);
}

void bossMove::_bossMove() { startRoutine(boss_0(), "boss_0"); }

// A first draw of 1 to 49 hovers in the centre, so about half the time. From 50 up the second draw
// picks the side: 1000 to 5000 gives 1, 5001 to 9999 gives -1.
float bossMove::hoverX(int first, int second) {
    if (first < 50) return 0;
    return second > 5000 ? -1.f : 1.f;
}

// One hover lasts 6 s: the weapon comes on and the turn starts at 0 s, the shooting animation and
// the 2 s move start at 2 s, and everything is switched back at 6 s.
Routine bossMove::boss_0() {
    const TweenTarget me = target(entity());
    if (Entity* gun = alternateFire.get()) {
        gun->setActive(true);
        tweens().rotate(me, {0, 0, 180}, kTurnTime);
    }
    co_await waitSeconds(2);
    if (Animator* a = _animator.get()) a->setBool("isShooting", true);
    const int first = rng().intInclusive(1, 99);
    // The second number is drawn only when the first is 50 or more, so a hover uses one or two
    // draws from the generator.
    const float x = hoverX(first, first < 50 ? 0 : rng().intInclusive(1000, 9999));
    tweens().move(me, {x, kHoverY, 0}, 2);
    co_await waitSeconds(4);
    tweens().rotate(me, {0, 0, 0}, kTurnTime);
    if (Entity* gun = alternateFire.get()) gun->setActive(false);
    if (Animator* a = _animator.get()) a->setBool("isShooting", false);
    startRoutine(mt(), "mt");
    co_await waitNextFrame();
}

void bossMove::onDisable() {
    Entity* parent = entity().parent();
    if (parent && parent->childCount() == 0) tweens().killAll();
}

}  // namespace sf::game
