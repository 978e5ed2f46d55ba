#pragma once
// 2D trigger contacts without collision response: bodies carry box and circle colliders, step()
// moves them and reports which pairs started or stopped overlapping. A pair reports when at
// least one of its colliders is a trigger and at least one is heard, whatever the body types;
// colliders of one body never touch each other. Angles are in degrees, counter-clockwise.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/math.h"
#include "platform/physics/contact_event.h"
#include "platform/physics/physics_ids.h"

namespace sf {

struct Aabb2 {
    Vec2 min, max;
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
};

struct BodyInfo {
    BodyType type = BodyType::Dynamic;
    Vec2 position;
    float angleDeg = 0;
    Vec2 velocity;
    uint64_t userData = 0;
};

enum class ColliderShape : uint8_t { Box, Circle };

struct ColliderInfo {
    BodyId body;
    ColliderShape shape = ColliderShape::Box;
    Vec2 size;           // box only
    float radius = 0;    // circle only
    Vec2 offset;         // centre in body space
    float angleDeg = 0;  // box only, relative to the body
    bool trigger = false;
    bool enabled = true;
    uint64_t userData = 0;
    bool heard = true;
};

class TriggerWorld {
public:
    TriggerWorld();
    ~TriggerWorld();
    TriggerWorld(TriggerWorld&&) noexcept;
    TriggerWorld& operator=(TriggerWorld&&) noexcept;
    TriggerWorld(const TriggerWorld&) = delete;
    TriggerWorld& operator=(const TriggerWorld&) = delete;

    // Non-finite numbers are refused everywhere: creation returns a null id, setters false.
    BodyId createBody(BodyType type, Vec2 pos, float angleDeg, uint64_t userData);
    bool destroyBody(BodyId body);  // destroys its colliders too
    // Without gravity or collision response both types move alike; the type is kept for the
    // owning component to read back.
    bool setBodyType(BodyId body, BodyType type);
    bool setVelocity(BodyId body, Vec2 velocity);  // units per second, applied by step()
    // The body lands exactly there at the next step, which skips its velocity once.
    bool moveTo(BodyId body, Vec2 pos, float angleDeg);
    // Immediate; a pending moveTo still applies, since the engine pushes entity transforms
    // every fixed step after game code asked for a move.
    bool setTransform(BodyId body, Vec2 pos, float angleDeg);
    std::optional<Vec2> bodyPosition(BodyId body) const;
    // Whether the last step moved the body (by velocity or a requested move).
    bool movedByLastStep(BodyId body) const;
    std::optional<BodyInfo> body(BodyId body) const;
    bool valid(BodyId body) const;

    // Negative sizes (a mirrored scale) are taken by magnitude.
    ColliderId addBox(BodyId body, Vec2 size, Vec2 offset, float angleDeg, bool trigger,
                      uint64_t userData);
    ColliderId addCircle(BodyId body, float radius, Vec2 offset, bool trigger, uint64_t userData);
    bool destroyCollider(ColliderId collider);
    bool setEnabled(ColliderId collider, bool enabled);
    bool setTrigger(ColliderId collider, bool trigger);
    // An unheard collider is one nobody listens to: pairs of two unheard colliders are never
    // looked for, so a swarm of bullets is not tested against itself. One that starts being heard
    // takes up, without Enter events, its contacts with unheard colliders as the last step
    // placed them; one that stops being heard drops those without Exit events.
    bool setHeard(ColliderId collider, bool heard);
    bool setBox(ColliderId collider, Vec2 size, Vec2 offset, float angleDeg);  // false on a circle
    bool setCircle(ColliderId collider, float radius, Vec2 offset);            // false on a box
    std::optional<Aabb2> bounds(ColliderId collider) const;  // world box, enabled or not
    std::optional<ColliderInfo> collider(ColliderId collider) const;
    bool valid(ColliderId collider) const;

    // Applies pending moves and velocities, then updates contacts. A dt that is not positive
    // (or NaN) still applies pending moves but no velocity.
    void step(float dt);

    // Replaces out with the events buffered since the last drain, oldest first; within one step
    // or one call they are ordered by collider ids. Disabling or destroying a collider buffers
    // the Exit events of its contacts at once; everything else is found by step().
    void drainEvents(std::vector<ContactEvent>& out);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sf
