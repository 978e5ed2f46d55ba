/*
 * Starts one vertical tween when the component starts and removes the entity when the tween
 * completes, through the pool if it came from there. The tween is cancelled if the component is
 * destroyed first.
 */
#include "game/enemies/hazards/do_move.h"

#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/engine/tweening.h"
#include "platform/pool/pool.h"

namespace sf::game {

namespace {

constexpr float kUnitsPerSecond = 1.85f;

}  // namespace

void DOMove::describe(ClassBuilder<DOMove>& c) { c.field("speed", &DOMove::speed); }

void DOMove::onStart() {
    Ref<Entity> self = &entity();
    // Being speed-based, the tween reads 1.85 as units per second, not as a duration: 3.7 units
    // take 2 seconds. The callback holds a Ref because the entity may be gone by then.
    tweens().moveY(target(entity()), speed, kUnitsPerSecond).setSpeedBased().setEase(Ease::Linear).onComplete([self] {
        Entity* e = self.get();
        if (!e) return;
        if (ObjectPool::isPooled(e)) ObjectPool::remove(e);
        else e->world().destroy(e);
    });
}

void DOMove::onDestroy() { tweens().killTweensOf(target(entity())); }

}  // namespace sf::game
