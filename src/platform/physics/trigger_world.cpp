/*
 * Bodies live in reusable slots, and ids pair a slot with a generation so that a stale id finds
 * nothing. Setters only record a velocity or a pending move, or change the pose at once and mark
 * the body's colliders dirty. A step then moves bodies, re-places dirty colliders in the grid,
 * looks for pairs among them, drops those not seen again and sorts the new events. Events gather
 * in one buffer until they are drained.
 */
#include <utility>

#include "platform/physics/trigger_world_impl.h"

namespace sf {

// Room for a busy stage (a formation, its shots and a boss's bullets) made once, so that play
// seldom takes the step to a new peak that regrows a list mid-frame.
TriggerWorld::Impl::Impl() {
    constexpr size_t kBodies = 1024, kPairs = 1024, kEvents = 1024;
    for (auto* slots : {&freeBodies, &freeColliders, &dirtyColliders, &freePairs})
        slots->reserve(kBodies);
    bodies.reserve(kBodies);
    colliders.reserve(kBodies);
    hot.reserve(kBodies);
    outlines.reserve(kBodies);
    pairs.reserve(kPairs);
    events.reserve(kEvents);
}

TriggerWorld::TriggerWorld() : impl_(std::make_unique<Impl>()) {}
TriggerWorld::~TriggerWorld() = default;
TriggerWorld::TriggerWorld(TriggerWorld&&) noexcept = default;
TriggerWorld& TriggerWorld::operator=(TriggerWorld&&) noexcept = default;

// A slot outlives its body, so the index alone proves nothing: the body must be alive and of the
// id's generation. After slot 3 is destroyed and reused, an id from its earlier life fails the
// generation test and gives null.
auto TriggerWorld::Impl::find(BodyId id) -> Body* {
    if (id.slot >= bodies.size()) return nullptr;
    Body& b = bodies[id.slot];
    return b.alive && b.generation == id.generation ? &b : nullptr;
}

auto TriggerWorld::Impl::find(BodyId id) const -> const Body* {
    return const_cast<Impl*>(this)->find(id);
}

// Keeps the angle in degrees beside the radian transform, so that setTransform can compare its
// input exactly. Marking the colliders dirty is left to the caller.
void TriggerWorld::Impl::setPose(Body& b, Vec2 pos, float angleDeg) {
    b.position = pos;
    b.angleDeg = angleDeg;
    b.xf.Set(b2Vec2(pos.x, pos.y), angleDeg * kDeg2Rad);
}

void TriggerWorld::Impl::markBodyMoved(const Body& b) {
    for (uint32_t slot = b.firstCollider; slot != kNoSlot; slot = hot[slot].nextOnBody) markDirty(slot);
}

// Appends at the tail: 4, 7 becomes 4, 7, 9. The link starts at firstCollider itself, so an empty
// chain needs no case of its own.
void TriggerWorld::Impl::chainToBody(uint32_t slot, uint32_t body) {
    hot[slot].body = body;
    hot[slot].nextOnBody = kNoSlot;
    uint32_t* link = &bodies[body].firstCollider;
    while (*link != kNoSlot) link = &hot[*link].nextOnBody;
    *link = slot;
}

// The slot must be on its body's chain, or the walk runs past the end and indexes with kNoSlot.
void TriggerWorld::Impl::unchainFromBody(uint32_t slot) {
    uint32_t* link = &bodies[hot[slot].body].firstCollider;
    while (*link != slot) link = &hot[*link].nextOnBody;
    *link = hot[slot].nextOnBody;
    hot[slot].nextOnBody = kNoSlot;
}

// The body must have at least one collider.
uint32_t TriggerWorld::Impl::lastColliderOf(const Body& b) const {
    uint32_t slot = b.firstCollider;
    while (hot[slot].nextOnBody != kNoSlot) slot = hot[slot].nextOnBody;
    return slot;
}

BodyId TriggerWorld::createBody(BodyType type, Vec2 pos, float angleDeg, uint64_t userData) {
    if (!Impl::finite(pos) || !Impl::finite(angleDeg)) return {};
    Impl& im = *impl_;
    uint32_t slot;
    if (!im.freeBodies.empty()) {
        slot = Impl::takeFree(im.freeBodies);
    } else {
        slot = static_cast<uint32_t>(im.bodies.size());
        im.bodies.emplace_back();
    }
    Impl::Body& b = im.bodies[slot];
    b.alive = true;
    b.type = type;
    b.velocity = {};
    b.movePending = false;
    b.movedInStep = 0;
    b.userData = userData;
    b.firstCollider = Impl::kNoSlot;
    Impl::setPose(b, pos, angleDeg);
    // The generation is the slot's own, moved on when its last body was destroyed.
    return {slot, b.generation};
}

bool TriggerWorld::destroyBody(BodyId id) {
    Impl::Body* b = impl_->find(id);
    if (!b) return false;
    // Only the events added from here on are sorted; earlier ones keep their place.
    size_t first = impl_->events.size();
    while (b->firstCollider != Impl::kNoSlot) impl_->releaseCollider(impl_->lastColliderOf(*b));
    impl_->sortEventsFrom(first);
    b->alive = false;
    b->generation = Impl::nextGeneration(b->generation);
    impl_->freeBodies.push_back(id.slot);
    return true;
}

bool TriggerWorld::setBodyType(BodyId id, BodyType type) {
    Impl::Body* b = impl_->find(id);
    if (!b) return false;
    b->type = type;
    return true;
}

bool TriggerWorld::setVelocity(BodyId id, Vec2 velocity) {
    Impl::Body* b = impl_->find(id);
    if (!b || !Impl::finite(velocity)) return false;
    b->velocity = velocity;
    return true;
}

bool TriggerWorld::moveTo(BodyId id, Vec2 pos, float angleDeg) {
    Impl::Body* b = impl_->find(id);
    if (!b || !Impl::finite(pos) || !Impl::finite(angleDeg)) return false;
    // A later call before the step replaces this target, while the stored velocity stays for the
    // steps after it.
    b->movePending = true;
    b->movePosition = pos;
    b->moveAngleDeg = angleDeg;
    return true;
}

bool TriggerWorld::setTransform(BodyId id, Vec2 pos, float angleDeg) {
    Impl::Body* b = impl_->find(id);
    if (!b || !Impl::finite(pos) || !Impl::finite(angleDeg)) return false;
    // The frame loop pushes every transform each fixed step; most have not changed.
    if (pos == b->position && angleDeg == b->angleDeg) return true;
    Impl::setPose(*b, pos, angleDeg);
    impl_->markBodyMoved(*b);
    return true;
}

std::optional<Vec2> TriggerWorld::bodyPosition(BodyId id) const {
    const Impl::Body* b = impl_->find(id);
    if (!b) return std::nullopt;
    return b->position;
}

std::optional<BodyInfo> TriggerWorld::body(BodyId id) const {
    const Impl::Body* b = impl_->find(id);
    if (!b) return std::nullopt;
    return BodyInfo{b->type, b->position, b->angleDeg, b->velocity, b->userData};
}

bool TriggerWorld::movedByLastStep(BodyId id) const {
    const Impl::Body* b = impl_->find(id);
    return b && b->movedInStep == impl_->stepCount;
}

bool TriggerWorld::valid(BodyId id) const { return impl_->find(id) != nullptr; }

void TriggerWorld::step(float dt) {
    Impl& im = *impl_;
    // Counted first, because moved bodies and touching pairs are stamped with this number and
    // compared against it.
    ++im.stepCount;
    im.integrate(dt);
    size_t first = im.events.size();
    im.placeColliders();
    im.findContacts();
    im.dropStaleContacts();
    im.sortEventsFrom(first);
    // The flags are cleared through the list, so this must come before the list is emptied.
    for (uint32_t slot : im.dirtyColliders) im.hot[slot].dirty = false;
    im.dirtyColliders.clear();
}

void TriggerWorld::drainEvents(std::vector<ContactEvent>& out) {
    // Swapping keeps both buffers' capacity: a caller reusing its vector allocates nothing.
    out.clear();
    std::swap(out, impl_->events);
}

}  // namespace sf
