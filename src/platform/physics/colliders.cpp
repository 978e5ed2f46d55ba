/*
 * Creates, changes and destroys the colliders of a trigger world. Each collider is one slot shared
 * by the parallel arrays colliders, hot and outlines, and callers hold a slot plus generation that
 * find checks before anything is touched. The public calls validate their input, update the slot
 * and put it on the dirty list; placing it in the grid and looking for partners wait for the next
 * step. Ending contacts is the exception: disabling or destroying a collider buffers its Exit
 * events at once.
 */
#include <algorithm>
#include <cmath>

#include "platform/physics/trigger_world_impl.h"

namespace sf {

// A handle resolves only while its slot is alive and the generations match. After a collider is
// released, its slot carries a new generation, so an old handle yields null even once the slot is
// in use again.
auto TriggerWorld::Impl::find(ColliderId id) -> Collider* {
    if (id.slot >= colliders.size()) return nullptr;
    Collider& c = colliders[id.slot];
    return c.alive && c.generation == id.generation ? &c : nullptr;
}

auto TriggerWorld::Impl::find(ColliderId id) const -> const Collider* {
    // Casting const away is sound here because the other overload only reads.
    return const_cast<Impl*>(this)->find(id);
}

// Stores the inputs as well as the polygon, because setBox compares against them to detect a
// change. A size of (-2, 4) is kept as (2, 4). This does not mark the slot dirty; the callers see
// to that.
void TriggerWorld::Impl::setBoxGeometry(uint32_t slot, Vec2 size, Vec2 offset, float angleDeg) {
    Collider& c = colliders[slot];
    c.size = {std::fabs(size.x), std::fabs(size.y)};
    c.offset = offset;
    c.angleDeg = angleDeg;
    // Box2D takes half extents and radians, hence the halving and the conversion.
    c.box.SetAsBox(c.size.x * 0.5f, c.size.y * 0.5f, b2Vec2(offset.x, offset.y),
                   angleDeg * kDeg2Rad);
    // Box2D pads polygons with a skin for stacking; a trigger must use the exact outline.
    c.box.m_radius = 0.0f;
    // The outline is the body-space box around the already rotated and shifted corners. Size (2,
    // 4) at offset (3, 0) and angle 0 gives lower (2, -2) and upper (4, 2).
    Outline& o = outlines[slot];
    o.lower = o.upper = c.box.m_vertices[0];
    for (int32 i = 1; i < c.box.m_count; ++i) {
        o.lower = b2Min(o.lower, c.box.m_vertices[i]);
        o.upper = b2Max(o.upper, c.box.m_vertices[i]);
    }
    o.radius = c.box.m_radius;
}

void TriggerWorld::Impl::setCircleGeometry(uint32_t slot, float radius, Vec2 offset) {
    Collider& c = colliders[slot];
    c.radius = std::fabs(radius);
    c.offset = offset;
    c.circle.m_p.Set(offset.x, offset.y);
    c.circle.m_radius = c.radius;
    // A circle's outline is its centre as both corners, with the whole extent carried by the
    // radius.
    outlines[slot] = {c.circle.m_p, c.circle.m_p, c.radius};
}

void TriggerWorld::Impl::updateWorldBox(uint32_t slot) {
    Hot& h = hot[slot];
    const b2Transform& xf = bodies[h.body].xf;
    // The comparison is exact on purpose: the shortcut below holds only for the identity rotation,
    // so the slightest angle takes the general path.
    if (xf.q.s != 0 || xf.q.c != 1) {
        colliders[slot].shape().ComputeAABB(&h.box, xf, 0);
        return;
    }
    // Unrotated, Box2D's transform of a point is exactly point + position, and its min and max
    // commute with that sum.
    const Outline& o = outlines[slot];
    const b2Vec2 r(o.radius, o.radius);
    // The position is added before the radius is applied, as Box2D does it; float sums depend on
    // grouping, so another order could differ in the last bit. A circle of radius 0.5 at offset
    // (1, 0) on a body at (10, 5) gives (10.5, 4.5) to (11.5, 5.5).
    h.box.lowerBound = (xf.p + o.lower) - r;
    h.box.upperBound = (xf.p + o.upper) + r;
}

// The flag keeps a slot from entering the list twice, however many changes it gets between steps.
void TriggerWorld::Impl::markDirty(uint32_t slot) {
    Hot& h = hot[slot];
    if (h.dirty) return;
    h.dirty = true;
    dirtyColliders.push_back(slot);
}

// Takes a released slot if there is one, else grows the three arrays together so that one index
// fits them all. The shape is not set here: the caller must set the geometry before the next step
// uses it. The body must already have been checked.
ColliderId TriggerWorld::Impl::addCollider(BodyId bodyId, ColliderShape kind, bool trigger,
                                           uint64_t userData) {
    uint32_t slot;
    if (!freeColliders.empty()) {
        slot = takeFree(freeColliders);
    } else {
        slot = static_cast<uint32_t>(colliders.size());
        colliders.emplace_back();
        hot.emplace_back();
        outlines.emplace_back();
        colliders.back().links.reserve(4);  // made with its pool object, not at its first contact
    }
    // Taken only after the arrays have grown, since growth may move the elements.
    Collider& c = colliders[slot];
    c.alive = true;
    c.enabled = true;
    c.kind = kind;
    c.userData = userData;
    c.links.clear();
    chainToBody(slot, bodyId.slot);
    hot[slot].live = true;
    hot[slot].trigger = trigger;
    hot[slot].heard = true;
    markDirty(slot);
    return {slot, c.generation};
}

// The grid is given the cells and heard flag the slot was filed under, so this must run before
// either of them changes.
void TriggerWorld::Impl::unplace(uint32_t slot) {
    Hot& h = hot[slot];
    if (h.placement == Placement::Cells) grid.remove(slot, h.cells, h.heard);
    if (h.placement == Placement::Overflow) grid.removeOverflow(slot);
    h.placement = Placement::None;  // also before its first step
}

// Contacts end first, while the generation, user data and body are intact, because the Exit events
// copy them and must name the handle that callers know. Only then does the generation move on,
// which makes that handle stale.
void TriggerWorld::Impl::releaseCollider(uint32_t slot) {
    endContacts(slot);
    unplace(slot);
    unchainFromBody(slot);
    Collider& c = colliders[slot];
    c.alive = false;
    hot[slot].live = false;
    c.generation = nextGeneration(c.generation);
    freeColliders.push_back(slot);
}

ColliderId TriggerWorld::addBox(BodyId body, Vec2 size, Vec2 offset, float angleDeg, bool trigger,
                                uint64_t userData) {
    // Everything is checked before a slot is taken, so a refused call leaves no trace and returns
    // the "none" handle. A NaN or infinity never reaches the shapes.
    if (!impl_->find(body) || !Impl::finite(size) || !Impl::finite(offset) ||
        !Impl::finite(angleDeg))
        return {};
    ColliderId id = impl_->addCollider(body, ColliderShape::Box, trigger, userData);
    impl_->setBoxGeometry(id.slot, size, offset, angleDeg);
    return id;
}

ColliderId TriggerWorld::addCircle(BodyId body, float radius, Vec2 offset, bool trigger,
                                   uint64_t userData) {
    if (!impl_->find(body) || !Impl::finite(radius) || !Impl::finite(offset)) return {};
    ColliderId id = impl_->addCollider(body, ColliderShape::Circle, trigger, userData);
    impl_->setCircleGeometry(id.slot, radius, offset);
    return id;
}

bool TriggerWorld::destroyCollider(ColliderId id) {
    if (!impl_->find(id)) return false;
    impl_->releaseCollider(id.slot);
    return true;
}

bool TriggerWorld::setEnabled(ColliderId id, bool enabled) {
    Impl::Collider* c = impl_->find(id);
    if (!c) return false;
    // Repeating the current state succeeds without touching contacts or placement.
    if (c->enabled == enabled) return true;
    c->enabled = enabled;
    impl_->hot[id.slot].live = enabled;
    if (enabled) {
        impl_->markDirty(id.slot);  // the next step places it and looks for partners
        return true;
    }
    // The slot leaves the grid but keeps its shape, body and handle, so enabling it again needs no
    // new collider.
    impl_->endContacts(id.slot);
    impl_->unplace(id.slot);
    return true;
}

bool TriggerWorld::setTrigger(ColliderId id, bool trigger) {
    Impl::Collider* c = impl_->find(id);
    if (!c) return false;
    Impl::Hot& h = impl_->hot[id.slot];
    if (h.trigger == trigger) return true;
    h.trigger = trigger;
    // The next step queries it again: contacts that lost their last trigger end, new eligible
    // partners may already overlap without anything moving.
    impl_->markDirty(id.slot);
    return true;
}

bool TriggerWorld::setHeard(ColliderId id, bool heard) {
    if (!impl_->find(id)) return false;
    Impl::Hot& h = impl_->hot[id.slot];
    if (h.heard == heard) return true;
    // The order matters: contacts are adjusted first, then the slot is taken out of the grid under
    // its old flag, and only then is the flag changed. Changing it earlier would make unplace pass
    // the wrong flag to the grid.
    if (heard) impl_->adoptContacts(id.slot);
    else impl_->dropUnheardContacts(id.slot);
    impl_->unplace(id.slot);  // the next step files it under its new list
    h.heard = heard;
    impl_->markDirty(id.slot);
    return true;
}

bool TriggerWorld::setBox(ColliderId id, Vec2 size, Vec2 offset, float angleDeg) {
    Impl::Collider* c = impl_->find(id);
    if (!c || c->kind != ColliderShape::Box) return false;
    if (!Impl::finite(size) || !Impl::finite(offset) || !Impl::finite(angleDeg)) return false;
    // The frame loop refreshes every shape each fixed step; most are as they were.
    Vec2 abs{std::fabs(size.x), std::fabs(size.y)};
    // Compared by absolute size, as that is what is stored: -2 and 2 count as the same width. An
    // unchanged shape stays off the dirty list.
    if (abs == c->size && offset == c->offset && angleDeg == c->angleDeg) return true;
    impl_->setBoxGeometry(id.slot, size, offset, angleDeg);
    impl_->markDirty(id.slot);
    return true;
}

bool TriggerWorld::setCircle(ColliderId id, float radius, Vec2 offset) {
    Impl::Collider* c = impl_->find(id);
    // A box handle is refused here, just as setBox refuses a circle.
    if (!c || c->kind != ColliderShape::Circle) return false;
    if (!Impl::finite(radius) || !Impl::finite(offset)) return false;
    if (std::fabs(radius) == c->radius && offset == c->offset) return true;
    impl_->setCircleGeometry(id.slot, radius, offset);
    impl_->markDirty(id.slot);
    return true;
}

std::optional<Aabb2> TriggerWorld::bounds(ColliderId id) const {
    const Impl::Collider* c = impl_->find(id);
    if (!c) return std::nullopt;
    b2AABB box;
    // Computed from the current shape and body transform rather than read from the box cached in
    // hot, so it includes changes no step has handled yet and also works for a disabled collider.
    c->shape().ComputeAABB(&box, impl_->bodies[impl_->hot[id.slot].body].xf, 0);
    return Aabb2{{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}};
}

std::optional<ColliderInfo> TriggerWorld::collider(ColliderId id) const {
    const Impl::Collider* c = impl_->find(id);
    if (!c) return std::nullopt;
    const Impl::Hot& h = impl_->hot[id.slot];
    // The body handle is rebuilt from the slot and that body's current generation.
    BodyId body{h.body, impl_->bodies[h.body].generation};
    return ColliderInfo{body,        c->kind,   c->size,    c->radius,  c->offset,
                        c->angleDeg, h.trigger, c->enabled, c->userData, h.heard};
}

// A disabled collider still counts as valid; only release ends that.
bool TriggerWorld::valid(ColliderId id) const { return impl_->find(id) != nullptr; }

}  // namespace sf
