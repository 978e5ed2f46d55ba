#pragma once
// Private state of TriggerWorld, shared by its .cpp files.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/physics/trigger_world.h"

namespace sf {

struct TriggerWorld::Impl {
    struct Body {
        uint32_t generation = 1;
        bool alive = false;
        BodyType type = BodyType::Dynamic;
        Vec2 position;
        float angleDeg = 0;
        b2Transform xf;
        Vec2 velocity;
        bool movePending = false;
        Vec2 movePosition;
        float moveAngleDeg = 0;
        uint64_t userData = 0;
        std::vector<uint32_t> colliders;
    };

    // One of a collider's pairs, seen from that collider.
    struct Link {
        uint32_t partner = 0;  // collider slot
        uint32_t pair = 0;     // index into pairs
    };

    // Per collider slot, what the step reads for every pair: kept apart and dense so that the
    // pair pass runs from cache.
    struct Hot {
        b2AABB tight;  // world box at the last proxy update
        b2AABB fat;    // the box the tree holds
        uint32_t body = 0;
        bool trigger = false;
        // Slot flags, not object state: a slot can be freed and reused while it sits in the
        // dirty list or the move buffer, and must not be listed twice.
        bool dirty = false;
        bool moved = false;  // fat box replaced this step, so it looks for partners
    };

    struct Collider {
        uint32_t generation = 1;
        bool alive = false;
        bool enabled = true;
        bool requery = false;  // look for new partners even if the fat box stays
        ColliderShape kind = ColliderShape::Box;
        int32_t proxy = b2_nullNode;
        std::vector<Link> links;
        uint64_t userData = 0;
        Vec2 size;
        float radius = 0;
        Vec2 offset;
        float angleDeg = 0;
        b2PolygonShape box;
        b2CircleShape circle;

        const b2Shape& shape() const {
            return kind == ColliderShape::Box ? static_cast<const b2Shape&>(box) : circle;
        }
    };

    // Two colliders whose fat boxes overlap; touching once their shapes overlap too.
    struct Pair {
        uint32_t a = 0, b = 0;  // collider slots, a < b
        bool touching = false;
    };

    std::vector<Body> bodies;
    std::vector<uint32_t> freeBodies;
    std::vector<Collider> colliders;
    std::vector<Hot> hot;  // parallel to colliders
    std::vector<uint32_t> freeColliders;
    std::vector<Pair> pairs;  // reached through the colliders' links
    std::vector<uint32_t> freePairs;
    b2DynamicTree tree;
    std::vector<uint32_t> dirtyColliders;
    std::vector<uint32_t> moveBuffer;  // slots whose fat box was replaced this step
    std::vector<ContactEvent> events;
    uint32_t querySlot = 0;  // collider whose partners the running tree query collects

    Body* find(BodyId id);
    const Body* find(BodyId id) const;
    Collider* find(ColliderId id);
    const Collider* find(ColliderId id) const;

    ColliderId addCollider(BodyId bodyId, ColliderShape kind, bool trigger, uint64_t userData);
    void markDirty(uint32_t slot);
    void markBodyMoved(Body& b);
    void releaseCollider(uint32_t slot);
    void removeProxy(uint32_t slot);

    // contact_pairs.cpp
    ContactSide side(uint32_t slot) const;
    void pushEvent(ContactEvent::Type type, const Pair& p);
    void sortEventsFrom(size_t first);
    void addPair(uint32_t a, uint32_t b);
    void removePair(uint32_t index);
    void endContacts(uint32_t slot);

    // trigger_step.cpp
    void integrate(float dt);
    void syncProxies();
    void findNewPairs();
    void updatePairs();
    bool updatePair(uint32_t index);      // false when the pair was removed
    bool QueryCallback(int32_t proxyId);  // called by b2DynamicTree::Query

    static bool finite(float v) { return std::isfinite(v); }
    static bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
    // Skips 0 on wrap-around: generation 0 is the null handle.
    static uint32_t nextGeneration(uint32_t g) { return g + 1 == 0 ? 1 : g + 1; }
    static uint32_t takeFree(std::vector<uint32_t>& freeList) {
        uint32_t slot = freeList.back();
        freeList.pop_back();
        return slot;
    }
    static void setPose(Body& b, Vec2 pos, float angleDeg);
    static void setBoxGeometry(Collider& c, Vec2 size, Vec2 offset, float angleDeg);
    static void setCircleGeometry(Collider& c, float radius, Vec2 offset);
};

}  // namespace sf
