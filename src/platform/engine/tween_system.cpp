/*
 * Connects the tween module, which knows its targets only as slot and generation numbers, to live
 * entities. TweenSystem publishes itself and its Tweens as world services, and tweens() finds them
 * through the current world. On the tween stage the world's two delta times go into
 * Tweens::update, and EntityTweenBinding turns reads and writes of a target into calls on the
 * entity or its components.
 */
#include "platform/engine/tweening.h"

#include <stdexcept>

#include "platform/core/world.h"
#include "platform/engine/tween_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace sf {

Tweens& tweens() {
    World* w = World::current();
    TweenSystem* ts = w ? w->service<TweenSystem>() : nullptr;
    if (!ts) throw std::logic_error("no tween driver in this world");
    return ts->tweens();
}

namespace {
// Packs the generation into the high 32 bits and the slot into the low ones: generation 2, slot 5
// gives 0x0000000200000005. The accessors below dereference the result unchecked, so they need a
// target for which alive() holds.
Entity* entityOf(TweenTarget t) { return Ref<Entity>::fromPacked((uint64_t(t.gen) << 32) | t.slot).get(); }
}  // namespace

bool EntityTweenBinding::alive(TweenTarget t) const { return entityOf(t) != nullptr; }

Vec3 EntityTweenBinding::position(TweenTarget t, Space s) const {
    Entity* e = entityOf(t);
    return s == Space::World ? e->position() : e->localPosition();
}
void EntityTweenBinding::setPosition(TweenTarget t, Space s, Vec3 v) {
    Entity* e = entityOf(t);
    if (s == Space::World) e->setPosition(v);
    else e->setLocalPosition(v);
}
Quat EntityTweenBinding::rotation(TweenTarget t, Space s) const {
    Entity* e = entityOf(t);
    return s == Space::World ? e->rotation() : e->localRotation();
}
void EntityTweenBinding::setRotation(TweenTarget t, Space s, Quat q) {
    Entity* e = entityOf(t);
    if (s == Space::World) e->setRotation(q);
    else e->setLocalRotation(q);
}
Vec3 EntityTweenBinding::scale(TweenTarget t) const { return entityOf(t)->localScale(); }
void EntityTweenBinding::setScale(TweenTarget t, Vec3 v) { entityOf(t)->setLocalScale(v); }

// Without a RectTransform this reads as zero, and the setter below does nothing.
Vec2 EntityTweenBinding::anchoredPosition(TweenTarget t) const {
    auto* r = entityOf(t)->getComponent<RectTransform>();
    return r ? r->anchoredPosition : Vec2{};
}
void EntityTweenBinding::setAnchoredPosition(TweenTarget t, Vec2 v) {
    if (auto* r = entityOf(t)->getComponent<RectTransform>()) r->anchoredPosition = v;
}
void EntityTweenBinding::setText(TweenTarget t, std::string_view s) {
    if (auto* x = entityOf(t)->getComponent<Text>()) x->setText(std::string(s));
}

TweenSystem::TweenSystem(World& w) : w_(w), tweens_(binding_, 512) {
    w.setService<TweenSystem>(this);
    w.setService<Tweens>(&tweens_);
}

TweenSystem::~TweenSystem() {
    // Clears the services only while they are still this system's, so a later one's registration
    // survives.
    if (w_.service<TweenSystem>() == this) {
        w_.setService<TweenSystem>(nullptr);
        w_.setService<Tweens>(nullptr);
    }
}

void TweenSystem::run(Stage stage, double) {
    // The dt argument is ignored because the tweens need both scaled and unscaled time.
    if (stage == Stage::Tweens) tweens_.update(float(w_.time().deltaTime), float(w_.time().unscaledDeltaTime));
}

}  // namespace sf
