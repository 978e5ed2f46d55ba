#include <cmath>
#include <cstdint>

#include "platform/physics/trigger_world_impl.h"

namespace sf {

namespace {

// A fat box reaches this many steps of the collider's last displacement ahead of it, so a
// steady mover is re-inserted (and re-queried) only every few steps.
constexpr float kLookAhead = 4.0f;

// Moves longer than this in one step are jumps (teleports, pool respawns), not motion to
// extrapolate: 25 units/s at the fixed step.
constexpr float kMaxSteadyStep = 0.5f;

void* proxyData(uint32_t slot) { return reinterpret_cast<void*>(static_cast<uintptr_t>(slot)); }

// What to hand the tree, which adds its own margin all round.
b2AABB predictedBox(const b2AABB& tight, b2Vec2 displacement) {
    b2AABB box = tight;
    b2Vec2 ahead = kLookAhead * displacement;
    (ahead.x < 0 ? box.lowerBound.x : box.upperBound.x) += ahead.x;
    (ahead.y < 0 ? box.lowerBound.y : box.upperBound.y) += ahead.y;
    return box;
}

// The current fat box stays while it holds the tight box and is not much larger than a fresh
// one: a box stretched by a fast move that has since stopped gets shrunk.
bool keepsFatBox(const b2AABB& fat, const b2AABB& tight, const b2AABB& predicted,
                 b2Vec2 displacement) {
    if (!fat.Contains(tight)) return false;
    b2AABB roomy = predicted;
    b2Vec2 slack(5 * b2_aabbExtension + kLookAhead * std::fabs(displacement.x),
                 5 * b2_aabbExtension + kLookAhead * std::fabs(displacement.y));
    roomy.lowerBound -= slack;
    roomy.upperBound += slack;
    return roomy.Contains(fat);
}

}  // namespace

void TriggerWorld::Impl::integrate(float dt) {
    bool advance = dt > 0;  // also false for NaN
    for (Body& b : bodies) {
        if (!b.alive) continue;
        if (b.movePending) {
            // A requested move replaces this step's velocity: the body lands exactly there.
            b.movePending = false;
            setPose(b, b.movePosition, b.moveAngleDeg);
        } else if (advance && (b.velocity.x != 0 || b.velocity.y != 0)) {
            b.position += b.velocity * dt;
            b.xf.p.Set(b.position.x, b.position.y);
        } else {
            continue;
        }
        markBodyMoved(b);
    }
}

void TriggerWorld::Impl::syncProxies() {
    for (uint32_t slot : dirtyColliders) {
        Collider& c = colliders[slot];
        if (!c.alive || !c.enabled) continue;
        Hot& h = hot[slot];
        b2AABB tight;
        c.shape().ComputeAABB(&tight, bodies[h.body].xf, 0);
        bool fresh = c.proxy == b2_nullNode;
        b2Vec2 displacement = fresh ? b2Vec2(0, 0) : tight.GetCenter() - h.tight.GetCenter();
        if (displacement.LengthSquared() > kMaxSteadyStep * kMaxSteadyStep) displacement.SetZero();
        h.tight = tight;
        b2AABB predicted = predictedBox(tight, displacement);
        bool replace = fresh || !keepsFatBox(h.fat, tight, predicted, displacement);
        if (replace) {
            if (!fresh) tree.DestroyProxy(c.proxy);
            c.proxy = tree.CreateProxy(predicted, proxyData(slot));
            h.fat = tree.GetFatAABB(c.proxy);
        }
        if ((replace || c.requery) && !h.moved) {
            h.moved = true;
            moveBuffer.push_back(slot);
        }
        c.requery = false;
    }
}

void TriggerWorld::Impl::findNewPairs() {
    // A pair can only start overlapping after one side's fat box changed: query just those.
    for (uint32_t slot : moveBuffer) {
        querySlot = slot;
        tree.Query(this, hot[slot].fat);
    }
}

bool TriggerWorld::Impl::QueryCallback(int32_t proxyId) {
    auto other = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tree.GetUserData(proxyId)));
    if (other == querySlot) return true;
    const Hot& self = hot[querySlot];
    const Hot& o = hot[other];
    if (o.moved && other < querySlot) return true;  // its own query reports this pair
    if (o.body == self.body) return true;
    if (!self.trigger && !o.trigger) return true;
    // Scan the shorter list; both name the pair if it exists.
    const auto& mine = colliders[querySlot].links;
    const auto& theirs = colliders[other].links;
    const bool fromMine = mine.size() <= theirs.size();
    const uint32_t wanted = fromMine ? other : querySlot;
    for (const Link& l : fromMine ? mine : theirs)
        if (l.partner == wanted) return true;
    addPair(querySlot, other);
    return true;
}

void TriggerWorld::Impl::updatePairs() {
    size_t first = events.size();
    // Only pairs with a dirty side can change; a pair with two dirty sides is handled from
    // its lower slot.
    for (uint32_t slot : dirtyColliders) {
        auto& links = colliders[slot].links;  // empty for dead and disabled slots
        for (size_t i = 0; i < links.size();) {
            const Link link = links[i];
            if (link.partner < slot && hot[link.partner].dirty) {
                ++i;
            } else if (updatePair(link.pair)) {
                ++i;
            }  // else the pair was removed and links[i] now holds another one
        }
    }
    sortEventsFrom(first);
}

bool TriggerWorld::Impl::updatePair(uint32_t index) {
    Pair& p = pairs[index];
    const Hot& a = hot[p.a];
    const Hot& b = hot[p.b];
    // Fat boxes change only on re-insertion, so only then can the pair have come apart.
    bool keep = (a.trigger || b.trigger) && ((!a.moved && !b.moved) || b2TestOverlap(a.fat, b.fat));
    if (!keep) {
        if (p.touching) pushEvent(ContactEvent::Type::Exit, p);
        removePair(index);
        return false;
    }
    bool touching = b2TestOverlap(a.tight, b.tight) &&
                    b2TestOverlap(&colliders[p.a].shape(), 0, &colliders[p.b].shape(), 0,
                                  bodies[a.body].xf, bodies[b.body].xf);
    if (touching != p.touching) {
        p.touching = touching;
        pushEvent(touching ? ContactEvent::Type::Enter : ContactEvent::Type::Exit, p);
    }
    return true;
}

}  // namespace sf
