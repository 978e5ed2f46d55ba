#pragma once
// Private state of TriggerWorld, shared by its .cpp files.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/free_lists.h"
#include "platform/physics/trigger_grid.h"
#include "platform/physics/trigger_world.h"

namespace sf {

struct TriggerWorld::Impl {
    Impl();

    static constexpr uint32_t kNoSlot = UINT32_MAX;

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
        uint64_t movedInStep = 0;  // the last step that moved it
        // Its colliders in the order they were added, chained through Hot::nextOnBody: moving a
        // body marks them dirty without reading a list kept elsewhere.
        uint32_t firstCollider = kNoSlot;
    };

    // One of a collider's pairs, seen from that collider.
    struct Link {
        uint32_t partner = 0;  // collider slot
        uint32_t pair = 0;     // index into pairs
    };

    enum class Placement : uint8_t { None, Cells, Overflow };

    // Per collider slot, what a grid query reads for every candidate: kept apart and dense so
    // that the queries run from cache.
    struct Hot {
        b2AABB box;  // world bounding box as of the last step
        GridCells cells;
        uint32_t body = 0;
        uint32_t nextOnBody = kNoSlot;  // the body's next collider
        Placement placement = Placement::None;  // None while dead or disabled
        bool live : 1 = false;  // alive and enabled
        bool trigger : 1 = false;
        bool heard : 1 = true;  // also which of its buckets' lists holds it
        // A slot flag, not object state: a slot can be freed and reused while it sits in the
        // dirty list, and must not be listed twice.
        bool dirty : 1 = false;
        bool paired : 1 = false;  // has links
    };

    // A shape's extent in its body's frame, from which an unrotated body's collider gets its
    // world box without reading the shape: the box's outermost corners, or a circle's centre and
    // radius. Box2D's own sums, so the box comes out the same to the last bit.
    struct Outline {
        b2Vec2 lower, upper;
        float radius = 0;
    };

    struct Collider {
        uint32_t generation = 1;
        bool alive = false;
        bool enabled = true;
        ColliderShape kind = ColliderShape::Box;
        SmallList<Link> links;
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

    // Two colliders whose shapes overlap.
    struct Pair {
        uint32_t a = 0, b = 0;  // collider slots, a < b
        uint64_t seen = 0;      // last step that found the overlap
    };

    std::vector<Body> bodies;
    std::vector<uint32_t> freeBodies;
    std::vector<Collider> colliders;
    std::vector<Hot> hot;  // parallel to colliders
    std::vector<Outline> outlines;  // parallel to colliders
    std::vector<uint32_t> freeColliders;
    std::vector<Pair> pairs;  // reached through the colliders' links
    std::vector<uint32_t> freePairs;
    TriggerGrid grid;
    std::vector<uint32_t> dirtyColliders;
    std::vector<ContactEvent> events;
    uint64_t stepCount = 0;

    Body* find(BodyId id);
    const Body* find(BodyId id) const;
    Collider* find(ColliderId id);
    const Collider* find(ColliderId id) const;

    ColliderId addCollider(BodyId bodyId, ColliderShape kind, bool trigger, uint64_t userData);
    void markDirty(uint32_t slot);
    void markBodyMoved(const Body& b);
    void chainToBody(uint32_t slot, uint32_t body);
    void unchainFromBody(uint32_t slot);
    uint32_t lastColliderOf(const Body& b) const;
    void releaseCollider(uint32_t slot);
    void unplace(uint32_t slot);

    // contact_pairs.cpp
    ContactSide side(uint32_t slot) const;
    void pushEvent(ContactEvent::Type type, const Pair& p);
    void sortEventsFrom(size_t first);
    void addPair(uint32_t a, uint32_t b, uint64_t seen);
    void removePair(uint32_t index);
    void endContacts(uint32_t slot);

    // trigger_step.cpp
    void integrate(float dt);
    void placeColliders();
    void findContacts();
    void testShapes(uint32_t slot, uint32_t other);  // records the contact if they overlap
    Pair* pairOf(uint32_t slot, uint32_t other);  // their pair, if they have one
    void adoptContacts(uint32_t slot);  // silently, with the unheard colliders it overlaps
    void dropUnheardContacts(uint32_t slot);
    void dropStaleContacts();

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
    void setBoxGeometry(uint32_t slot, Vec2 size, Vec2 offset, float angleDeg);
    void setCircleGeometry(uint32_t slot, float radius, Vec2 offset);
    void updateWorldBox(uint32_t slot);  // its world box from its body's pose
};

}  // namespace sf
