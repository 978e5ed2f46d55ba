#pragma once
// Handles into a TriggerWorld: a slot and a generation, so a handle that outlives its object is
// recognised as stale instead of reaching whatever reuses the slot.
#include <compare>
#include <cstdint>

namespace sf {

enum class BodyType : uint8_t { Dynamic, Kinematic };

// Generation 0 never names a live object: a default handle means "none".
struct BodyId {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    auto operator<=>(const BodyId&) const = default;
};

struct ColliderId {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    auto operator<=>(const ColliderId&) const = default;
};

}  // namespace sf
